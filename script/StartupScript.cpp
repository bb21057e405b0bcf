/*
 * Runs the start-up step. It compiles the start-up script found through Directories as a module,
 * and only when that succeeds does it run the script's two entry commands through executor.
 */
#include "script/StartupScript.h"

#include "platform/Directories.h"
#include "script/CommandString.h"
#include "script/ScriptModule.h"
#include "script/TErrorCollector.h"
#include "state/StringTable.h"

namespace zav {

namespace {

constexpr int kLoadingStartupScript = 49;
constexpr int kScriptNotLoaded = 50;

}  // namespace

bool startZav(ZCommandExecutor& executor)
{
    TErrorCollector& collector = errorCollector();
    collector.reset();
    collector.message(lookupString(kLoadingStartupScript));
    const std::unique_ptr<ScriptModule> module = openModule(
        Directories::findScript(std::string(kStartupScriptName)), ScriptModule::Kind::File, collector, 0);
    // A failed module ends the step here, so neither command runs against a script that did not
    // compile.
    if (module->failed()) {
        collector.message(lookupString(kScriptNotLoaded));
        return false;
    }
    executeCommandString(executor, "startZav();");
    executeCommandString(executor, "setupToolbar();");
    return true;
}

}  // namespace zav
