#pragma once

#include <string_view>

namespace zav {

// The number at the start of a text, read the way the C library's atoi reads it:
// optional leading white space, an optional sign, then decimal digits up to the
// first other character. No digits give 0. Unlike atoi it never overflows: values
// beyond the int range are clamped to it.
int leadingInteger(std::string_view text);

}  // namespace zav
