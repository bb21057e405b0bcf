#pragma once

#include <span>
#include <string>
#include <vector>

namespace zav {

// What the command line asks the program to do. Long options only; "--" ends the
// options, so a file whose name begins with '-' can still be named.
//
//   zav [FILE]...                          edit the files
//   zav --batch [--startup] [--load FILE]... [--exec TEXT]... [FILE]...
//                                          run the editor's core without windows,
//                                          the command strings on each FILE
//   zav --help, zav --version
struct Options {
    enum class Action { edit, batch, version, help };

    // One step of a batch run, in the order given.
    struct BatchStep {
        enum class Kind { load, exec };
        Kind kind;
        std::string text;  // the module file, or the command string

        bool operator==(const BatchStep&) const = default;
    };

    Action action = Action::edit;
    std::vector<std::string> files;
    bool runStartup = false;             // --startup
    std::vector<BatchStep> batchSteps;   // --load and --exec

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
