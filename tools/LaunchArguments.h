#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zav {

// The argument vector of an external program, formed from a script's program
// text and argument text without any shell: both are split by the editor's own
// command-line rule (spaces separate, double quotes group), then every "%f" in an
// argument is replaced by fileName. The replacement is one forward pass (a file
// name holding "%f" is not searched again) and happens after splitting, so a file
// name with spaces or quotes always stays within its one argument.
std::vector<std::string> launchArguments(std::string_view program, std::string_view arguments,
                                         std::string_view fileName);

}  // namespace zav
