#pragma once

#include <cstdint>

namespace zav {

// Identifies the module that entered a function or global variable, so that the
// module's definitions can be taken out again together. Every module compiled in
// a run gets a new number, never reused, so a definition can outlive its module's
// record without ever being mistaken for another module's.
using ModuleId = std::uint64_t;

// Built-in commands and other definitions that belong to no module.
inline constexpr ModuleId kNoModule = 0;

}  // namespace zav
