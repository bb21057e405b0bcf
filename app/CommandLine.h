#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

// The pattern's directory part (up to and including its last '/') followed by the
// matching name, as a full path.
std::string patternJoin(std::string_view pattern, std::string_view name);

// The full file names one command-line argument stands for: a pattern ('*' or '?')
// stands for the plain visible files it matches, in listing order (possibly none);
// any other argument for itself, as a full path.
std::vector<std::string> expandArgument(std::string_view argument);

// What a start with these file arguments opens: "***" (a new scratch buffer) when
// there are none, else the names every argument stands for, in order.
std::vector<std::string> namesToOpen(std::span<const std::string> arguments);

}  // namespace zav
