/*
 * Builds an argument vector by splitting the program text and the argument text; only the argument
 * words get the file name substituted.
 */
#include "tools/LaunchArguments.h"

#include "platform/SplitCommandLine.h"

namespace zav {

namespace {

std::string substituteFileName(std::string_view argument, std::string_view fileName)
{
    constexpr std::string_view kPlaceholder = "%f";
    std::string result;
    std::size_t at = 0;
    // Each pass copies the text before the placeholder and then the file name, and resumes just
    // past the placeholder. For example, "a%fb%f" with name "x" gives "axbx".
    for (std::size_t found; (found = argument.find(kPlaceholder, at)) != std::string_view::npos;
         at = found + kPlaceholder.size()) {
        result.append(argument.substr(at, found - at));
        result.append(fileName);
    }
    result.append(argument.substr(at));
    return result;
}

}  // namespace

std::vector<std::string> launchArguments(std::string_view program, std::string_view arguments,
                                         std::string_view fileName)
{
    std::vector<std::string> vector = splitCommandLine(program);
    for (const std::string& argument : splitCommandLine(arguments))
        vector.push_back(substituteFileName(argument, fileName));
    return vector;
}

}  // namespace zav
