#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zav {

// Splits a command line into arguments. Only the space separates arguments. An
// argument that begins with a double quote runs to the next double quote (or the end
// of the line); any other runs to the next space. A double quote inside an unquoted
// argument is an ordinary character, and a lone double quote at the very end yields
// an empty argument. The process launcher builds its argument vectors with this, so
// that no shell ever sees a command line.
std::vector<std::string> splitCommandLine(std::string_view line);

}  // namespace zav
