#pragma once

#include <cstdint>

namespace zav {

// A byte offset into a buffer's text, and a byte count. Ranges are half-open,
// [start, end). The whole text of a buffer is addressed with 32 bits.
using Position = std::int32_t;

}  // namespace zav
