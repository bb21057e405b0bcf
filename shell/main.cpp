/*
 * Program entry: parses the options and answers version, help or a batch run directly. For editing
 * it first hands the files to an editor already running, and starts a new editor only when none is
 * found.
 */
#include "app/BatchRunner.h"
#include "app/CommandLine.h"
#include "app/InstanceClient.h"
#include "app/Options.h"
#include "app/Version.h"
#include "platform/Directories.h"
#include "shell/EditorStartup.h"

#include <iostream>

int main(int argc, char** argv)
{
    using namespace zav;
    Directories::recordStartTime();

    const Options::Result parsed = Options::parse({argv, static_cast<std::size_t>(argc)});
    // Exit status 2 marks a usage error, as opposed to 1 when a running editor took only some of
    // the names.
    if (!parsed.error.empty()) {
        std::cerr << "zav: " << parsed.error << "\nTry 'zav --help' for more information.\n";
        return 2;
    }
    switch (parsed.options.action) {
    case Options::Action::version:
        std::cout << "Zav " << kVersion << '\n';
        return 0;
    case Options::Action::help:
        std::cout << Options::usage();
        return 0;
    case Options::Action::batch:
        return runBatch(parsed.options);
    case Options::Action::edit:
        break;
    }

    const std::vector<std::string> names = namesToOpen(parsed.options.files);
    // The same list of names goes to the running editor or, when there is none, to the new one.
    switch (handOverToRunningEditor(names)) {
    case HandOver::done:
        return 0;
    case HandOver::incomplete:
        std::cerr << "zav: the running editor did not take every file name\n";
        return 1;
    case HandOver::noEditor:
        break;
    }

    return runEditor(argc, argv, names);
}
