/*
 * Parses the command line into Options in one pass, then settles the action. --help and --version
 * take precedence, --batch sets the batch action, and batch-only options without --batch give an
 * error text. usage returns the matching help text.
 */
#include "app/Options.h"

#include <string_view>

namespace zav {

Options::Result Options::parse(std::span<char* const> arguments)
{
    Result result;
    Options& options = result.options;
    bool optionsEnded = false;
    bool batch = false;
    std::string batchOnly;  // the first option that needs --batch
    // Index 0 is the program name and is skipped.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument(arguments[i]);
        // A lone '-' and anything after "--" are file names, so "zav - -- -x" gives the files "-"
        // and "-x".
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            options.files.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--version") {
            options.action = Action::version;
        } else if (argument == "--help") {
            options.action = Action::help;
        } else if (argument == "--batch") {
            batch = true;
        } else if (argument == "--startup") {
            options.runStartup = true;
            // Only the first batch-only option is kept, so the error names the earliest one:
            // "--exec A --startup" reports --exec.
            if (batchOnly.empty())
                batchOnly = argument;
        } else if (argument == "--load" || argument == "--exec") {
            // A value option given as the last argument is an error returned at once; otherwise
            // ++i takes the next argument as its value, even one beginning with '-'.
            if (i + 1 == arguments.size()) {
                result.error = "option '" + std::string(argument) + "' needs an argument";
                return result;
            }
            const auto kind = argument == "--load" ? BatchStep::Kind::load : BatchStep::Kind::exec;
            options.batchSteps.push_back({kind, arguments[++i]});
            if (batchOnly.empty())
                batchOnly = argument;
        } else {
            result.error = "unknown option '" + std::string(argument) + "'";
            return result;
        }
    }
    // Help and version return before the --batch check, so "zav --help --exec X" is no usage error
    // and the action stays help.
    if (options.action == Action::version || options.action == Action::help)
        return result;
    if (batch) {
        options.action = Action::batch;
    } else if (!batchOnly.empty()) {
        result.error = "option '" + batchOnly + "' needs --batch";
    }
    return result;
}

const char* Options::usage()
{
    return "Usage: zav [OPTION]... [FILE]...\n"
           "Edit the FILEs (wildcard patterns with '*' and '?' are expanded).\n"
           "\n"
           "  --batch         run without windows: start as the editor does, then carry\n"
           "                  out the steps below in the order given; with FILEs, load\n"
           "                  the modules first, then run every --exec on each FILE\n"
           "  --startup       (with --batch) run the start-up script first\n"
           "  --load FILE     (with --batch) load the Z module FILE\n"
           "  --exec TEXT     (with --batch) run the Z command string TEXT\n"
           "  --help          show this help and exit\n"
           "  --version       show the version and exit\n"
           "  --              end of options: every later argument is a file\n"
           "\n"
           "A batch run writes a FILE only when a script saves it. It exits with 0\n"
           "when no script error was reported, 1 when one was (or a FILE could not be\n"
           "opened or saved), and 2 for a usage error.\n";
}

}  // namespace zav
