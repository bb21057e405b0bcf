#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

// The bytes of a text written in hexadecimal: blanks are skipped, two digits make
// one byte (high digit first), and a digit standing alone before a blank or the
// end makes a byte of its value. Nothing for a text with any other character.
std::optional<std::string> hexToBytes(std::string_view text);

// The text a pattern replacement inserts: "\1" to "\9" give the text of that
// group of the match (nothing when the pattern has fewer groups or the group took
// no part), "\x" and two hexadecimal digits give that byte, and a backslash
// before anything else gives a single backslash (the character after it is
// dropped, so "\\" gives one backslash). groups[i] is the text of group i + 1.
std::string expandReplacement(std::string_view replacement, const std::vector<std::string>& groups);

}  // namespace zav
