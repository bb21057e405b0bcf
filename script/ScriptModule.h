#pragma once

#include "script/ModuleDefinitions.h"
#include "script/ModuleId.h"

#include <memory>
#include <string>
#include <string_view>

namespace zav {

class IncludeLoader;
class TErrorCollector;

// One compiled unit of Z definitions: a script file, a file pulled in by an include
// directive, or a text compiled from memory (a recorded macro). Compiling enters
// the module's functions and globals in the global tables under the module's id, so
// that destroyModule can take them all out again. The record itself may go earlier:
// then its definitions simply stay in effect (an unloaded module, an included file).
class ScriptModule : public ModuleDefinitions {
public:
    enum class Kind { File, Text };

    // The name of a module compiled from memory.
    static constexpr std::string_view kInternalName = "<internal>";

    ScriptModule(std::string name, int loadMode);
    ScriptModule(const ScriptModule&) = delete;
    ScriptModule& operator=(const ScriptModule&) = delete;

    ModuleId id() const { return id_; }
    // The file's path as given, or "<internal>".
    const std::string& name() const { return name_; }
    // The file could not be opened; nothing was entered.
    bool failed() const { return failed_; }
    // The preload value it was loaded with (0 for includes and texts).
    int loadMode() const { return loadMode_; }

    void defineGlobal(std::string name, NodePtr definition) override;
    void addFunction(std::string name, NodePtr parameters, NodePtr body) override;

private:
    friend std::unique_ptr<ScriptModule> openModule(std::string_view, Kind, TErrorCollector&, int);

    ModuleId id_;
    std::string name_;
    bool failed_ = false;
    int loadMode_;
};

// Compiles a module from a file (source is its path) or from a text. A file that
// cannot be opened is reported to the collector's plain messages as "Failed to open
// '%s'" and gives a failed module. Lexical and parse errors go to the collector as
// well; what parsed correctly is entered, and they do not make the module failed.
std::unique_ptr<ScriptModule> openModule(std::string_view source, ScriptModule::Kind kind,
                                         TErrorCollector& collector, int loadMode);

// Takes every function and global the module entered out of the tables, then frees
// the record.
void destroyModule(std::unique_ptr<ScriptModule> module);

// The loader that compiles each included file as a module of its own (its record
// is not kept; the definitions stay).
IncludeLoader& moduleIncludeLoader();

}  // namespace zav
