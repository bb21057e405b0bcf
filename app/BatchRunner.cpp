#include "app/BatchRunner.h"

#include "app/Options.h"
#include "base/UserInterface.h"
#include "commands/BuiltinCommands.h"
#include "commands/ZCommonCommands.h"
#include "platform/Directories.h"
#include "platform/Paths.h"
#include "script/CommandString.h"
#include "script/Evaluator.h"
#include "script/IncludeLoader.h"
#include "script/ModuleList.h"
#include "script/ScriptModule.h"
#include "script/StartupScript.h"
#include "script/TErrorCollector.h"
#include "state/EditorSettings.h"
#include "state/StateFile.h"
#include "state/StringTable.h"
#include "state/WindowGeometry.h"

#include <atomic>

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
    if (!userDirectory.empty()) {
        windowGeometry().load(userDirectory + std::string(kWindowGeometryFileName));
        stateFile().load(userDirectory + std::string(kStateFileName));
    }
    enterBuiltinCommands();

    BatchScope scope;
    bool failed = false;
    if (options.runStartup)
        failed = !startZav(commonCommands());
    for (const Options::BatchStep& step : options.batchSteps) {
        if (step.kind == Options::BatchStep::Kind::load)
            failed = moduleList().loadModuleFile(step.text, 0, commonCommands()) == 0 || failed;
        else
            executeCommandString(commonCommands(), step.text);
    }
    moduleList().loadModulesFile();
    failed = failed || scope.collector.reported() > 0 || Evaluator::reportedErrors() > 0;
    return failed ? 1 : 0;
}

}  // namespace zav
