#pragma once

#include <span>
#include <string>
#include <vector>

namespace zav {

// What the command line asks the program to do. Long options only; "--" ends the
// options, so a file whose name begins with '-' can still be named.
struct Options {
    enum class Action { edit, version, help };

    Action action = Action::edit;
    std::vector<std::string> files;

    // The options, or an error text for a usage error.
    struct Result;
    static Result parse(std::span<char* const> arguments);

    static const char* usage();
};

struct Options::Result {
    Options options;
    std::string error;  // empty when the command line was understood
};

}  // namespace zav
