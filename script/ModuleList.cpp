#include "script/ModuleList.h"

#include "platform/Directories.h"
#include "script/CommandString.h"
#include "script/FunctionTable.h"
#include "script/TErrorCollector.h"
#include "platform/FileContents.h"
#include "state/StringTable.h"

#include <algorithm>

namespace zav {

namespace {

constexpr int kScriptNotLoaded = 50;

// A module name as a Z string literal's contents: the backslash and both quotes
// escaped, so that no name can end the literal early.
std::string escaped(std::string_view name)
{
    std::string text;
    for (const char c : name) {
        if (c == '\\' || c == '\'' || c == '"')
            text += '\\';
        text += c;
    }
    return text;
}

}  // namespace

int ModuleList::loadModuleFile(const std::string& path, int preload, ZCommandExecutor& initExecutor)
{
    unloadModule(path);
    TErrorCollector& collector = errorCollector();
    std::unique_ptr<ScriptModule> module = openModule(path, ScriptModule::Kind::File, collector, preload);
    if (module->failed()) {
        collector.message(lookupString(kScriptNotLoaded));
        destroyModule(std::move(module));
        return 0;
    }
    const ModuleId id = module->id();
    std::vector<std::unique_ptr<ScriptModule>> replaced;  // records go outside the lock
    {
        const std::lock_guard lock(mutex_);
        // Another thread may have loaded the same file meanwhile: one entry a name.
        for (auto& listed : modules_)
            if (listed->name() == path)
                replaced.push_back(std::move(listed));
        std::erase(modules_, nullptr);
        modules_.push_back(std::move(module));
        if (preload == 1)
            changed_ = true;
    }
    const FunctionTable::EntryPtr init = functionTable().lookUpFunction("initModule");
    if (init && init->module == id)
        executeCommandString(initExecutor, "initModule();");
    return 1;
}

bool ModuleList::unloadModule(std::string_view name)
{
    std::unique_ptr<ScriptModule> removed;  // its record goes outside the lock
    const std::lock_guard lock(mutex_);
    const auto it = std::find_if(modules_.begin(), modules_.end(),
                                 [&](const std::unique_ptr<ScriptModule>& m) { return m->name() == name; });
    if (it == modules_.end())
        return false;
    removed = std::move(*it);
    modules_.erase(it);
    return true;
}

std::string ModuleList::modulesFileText() const
{
    std::string text =
        "// Warning! This file is overwritten when Zav exits if new modules\n"
        "// has been added from Zav!\n\n"
        "loadModules()\n{\n";
    const std::lock_guard lock(mutex_);
    for (const auto& module : modules_) {
        if (module->loadMode() != 0)
            text += "  loadModule( \"" + escaped(module->name()) + "\", 2 );\n";
    }
    text += "}\n";
    return text;
}

bool ModuleList::loadModulesFile() const
{
    if (!changed())
        return true;
    // Without a per-user directory it is not written at all, never into the installation.
    const std::string directory = Directories::userScriptDirectory();
    return !directory.empty() && platform::writeFileAtomically(directory + std::string(kFileName), modulesFileText());
}

std::vector<std::string> ModuleList::names() const
{
    const std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    for (const auto& module : modules_)
        result.push_back(module->name());
    return result;
}

bool ModuleList::changed() const
{
    const std::lock_guard lock(mutex_);
    return changed_;
}

ModuleList& moduleList()
{
    static ModuleList instance;
    return instance;
}

}  // namespace zav
