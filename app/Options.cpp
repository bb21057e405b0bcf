#include "app/Options.h"

#include <string_view>

namespace zav {

Options::Result Options::parse(std::span<char* const> arguments)
{
    Result result;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument(arguments[i]);
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            result.options.files.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--version") {
            result.options.action = Action::version;
        } else if (argument == "--help") {
            result.options.action = Action::help;
        } else {
            result.error = "unknown option '" + std::string(argument) + "'";
            return result;
        }
    }
    return result;
}

const char* Options::usage()
{
    return "Usage: zav [OPTION]... [FILE]...\n"
           "Edit the FILEs (wildcard patterns with '*' and '?' are expanded).\n"
           "\n"
           "  --help      show this help and exit\n"
           "  --version   show the version and exit\n"
           "  --          end of options: every later argument is a file\n";
}

}  // namespace zav
