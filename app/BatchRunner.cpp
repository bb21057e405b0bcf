#include "app/BatchRunner.h"

#include "app/CommandLine.h"
#include "app/Options.h"
#include "base/UserInterface.h"
#include "buffer/BufferLoader.h"
#include "buffer/FileError.h"
#include "buffer/TextBuffer.h"
#include "commands/BuiltinCommands.h"
#include "commands/ZCommonCommands.h"
#include "menu/MenuCommands.h"
#include "menu/RecentFiles.h"
#include "platform/Directories.h"
#include "platform/Paths.h"
#include "script/CommandString.h"
#include "script/Evaluator.h"
#include "script/IncludeLoader.h"
#include "script/ModuleList.h"
#include "script/ScriptModule.h"
#include "script/StartupScript.h"
#include "script/TErrorCollector.h"
#include "search/SearchDialogState.h"
#include "search/ViewSearchTarget.h"
#include "state/EditorSettings.h"
#include "state/StateFile.h"
#include "state/StringTable.h"
#include "state/WindowGeometry.h"
#include "syntax/SyntaxCommands.h"
#include "syntax/SyntaxReader.h"
#include "syntax/ViewColoring.h"
#include "view/AsciiView.h"
#include "view/CaptureTargetRegistration.h"
#include "view/HeadlessControl.h"
#include "view/LaunchCommand.h"

#include <atomic>
#include <filesystem>
#include <memory>

namespace zav {

namespace {

// The standard-output collector, counting every parse error of the run for the
// exit status (the collector's own count is reset by the start-up step).
class BatchCollector : public TErrorCollector {
public:
    int reported() const { return reported_.load(); }

protected:
    void showAt(std::string_view moduleName, int column, int line, std::string_view message) override
    {
        ++reported_;
        TErrorCollector::showAt(moduleName, column, line, message);
    }

    void showLexical(int column, int line, std::string_view message) override
    {
        ++reported_;
        TErrorCollector::showLexical(column, line, message);
    }

private:
    std::atomic<int> reported_{0};
};

// Installs the batch run's collector and include loader for its duration.
class BatchScope {
public:
    BatchScope()
    {
        setErrorCollector(&collector);
        setIncludeLoader(&moduleIncludeLoader());
    }
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;
    ~BatchScope()
    {
        setIncludeLoader(nullptr);
        setErrorCollector(nullptr);
    }

    BatchCollector collector;
};

// Loads one file as a tab would and runs the command strings on it. False when
// the file could not be read whole or a save failed; the user has been told.
bool editFile(const std::string& fileName, const std::vector<std::string>& commands)
{
    auto buffer = std::make_unique<TextBuffer>(fileName);
    BufferLoader loader(*buffer, fileName, nullptr, BufferLoader::Kind::open);
    loader.load();
    if (loader.errorCode() != FileError::kNone) {
        // The loader tells of every failure but a missing file (a new one, to an
        // editor); a batch run has nothing to edit there.
        std::error_code ignored;
        if (!std::filesystem::exists(fileName, ignored))
            userInterface().showMessage(fileErrorText(loader.errorCode()), fileName, MessageBox::kWarning);
        return false;
    }
    HeadlessControl control(*buffer, buffer->longLines());
    // The text view takes the language of the file's name, as in a window; nothing
    // is painted, so no comment regions are kept.
    const ViewColoring coloring(control.textView(), ViewColoring::Keep::languageOnly);
    // Output a program launched with this control's identifier captures goes in here.
    const CaptureTargetRegistration captureTarget(control.controlId(), [&control] { return &control.currentView(); });
    for (const std::string& command : commands)
        control.run(command);
    return !control.saveFailed();
}

}  // namespace

int runBatch(const Options& options)
{
    Directories::setProgramFile(platform::programFile());
    if (!loadStringTable(Directories::programDirectory() + std::string(kStringTableFileName))) {
        userInterface().showMessage("Startup error", "Couldn't load english.prp", MessageBox::kWarning);
        return 1;
    }
    const std::string userDirectory = Directories::userDirectory();
    setRunTimeDefaults(settings(), userDirectory);
    registerSearchSections(stateFile());
    registerRecentFilesSection(stateFile());
    if (!userDirectory.empty()) {
        windowGeometry().load(userDirectory + std::string(kWindowGeometryFileName));
        stateFile().load(userDirectory + std::string(kStateFileName));
    }
    readSyntaxFile(Directories::programDirectory() + std::string(kSyntaxFileName));
    enterBuiltinCommands();
    registerSearchCommands();
    registerSyntaxCommands();
    registerLaunchCommand();
    registerMenuCommands();

    BatchScope scope;
    bool failed = false;
    if (options.runStartup)
        failed = !startZav(commonCommands());
    // With files, the modules load once before the first file and the command
    // strings run on each file; without, every step runs in the order given.
    std::vector<std::string> commands;
    for (const Options::BatchStep& step : options.batchSteps) {
        if (step.kind == Options::BatchStep::Kind::load)
            failed = moduleList().loadModuleFile(step.text, 0, commonCommands()) == 0 || failed;
        else if (!options.files.empty())
            commands.push_back(step.text);
        else
            executeCommandString(commonCommands(), step.text);
    }
    for (const std::string& argument : options.files) {
        for (const std::string& fileName : expandArgument(argument))
            failed = !editFile(fileName, commands) || failed;
    }
    moduleList().loadModulesFile();
    failed = failed || scope.collector.reported() > 0 || Evaluator::reportedErrors() > 0;
    return failed ? 1 : 0;
}

}  // namespace zav
