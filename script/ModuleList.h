#pragma once

#include "script/ScriptModule.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

class ZCommandExecutor;

// The modules loaded by loadModule, in load order, and whether the list must be
// written back as modules.z at exit. The preload value of a load says what it is
// for: 0 loads a module for this run only, 1 also records it for every later start
// (the list changes), 2 (what modules.z itself uses) keeps it in the list without
// changing it.
//
// Threads: any command thread may load and unload; the list is guarded by a mutex
// that is never held while a module compiles or its initModule runs.
class ModuleList {
public:
    // The script file written at exit when the list changed.
    static constexpr std::string_view kFileName = "modules.z";

    // Loads the module file: drops a list entry of the same name, compiles the file
    // (a missing file: string 50 to the collector's plain messages, result 0),
    // appends it, and when the newest initModule is this module's, runs
    // "initModule();" against initExecutor. 1 when loaded.
    int loadModuleFile(const std::string& path, int preload, ZCommandExecutor& initExecutor);

    // Drops the first entry named exactly name; its definitions stay in effect.
    // False when there is none.
    bool unloadModule(std::string_view name);

    // Writes modules.z into the per-user script directory when the list changed:
    // a function loadModules() that loads every listed module with preload 2.
    // True when nothing needed writing or the file was written.
    bool loadModulesFile() const;

    // The text of modules.z for the current list.
    std::string modulesFileText() const;

    std::vector<std::string> names() const;
    bool changed() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<ScriptModule>> modules_;
    bool changed_ = false;
};

// The process's list.
ModuleList& moduleList();

}  // namespace zav
