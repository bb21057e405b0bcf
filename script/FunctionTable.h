#pragma once

#include "script/ModuleId.h"
#include "script/ScriptNode.h"

#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

struct FunctionParameter {
    std::string name;
    bool byReference = false;
};

// One definition of a function: a script function with its body, or, without a
// body, a built-in command (with its built-in number) or a declaration whose calls
// go to the command executor (built-in number -1). Entries never change once made.
struct FunctionEntry {
    std::string name;
    std::vector<FunctionParameter> parameters;
    NodePtr body;
    ModuleId module = kNoModule;
    int builtinNumber = -1;

    std::size_t parameterCount() const { return parameters.size(); }
};

// The one table of functions, where script functions and built-in commands stand
// side by side. A name may have several definitions: the newest hides the older
// ones, which `:name(...)` can still reach.
//
// Threads: every evaluation on every thread reads the table while modules are
// loaded and taken out. The table is guarded by a reader/writer lock held only for
// the lookup or change itself, and entries are shared: a caller holds the entry it
// calls, so a definition whose module is removed during the call stays alive, body
// and parameters, until the call returns.
class FunctionTable {
public:
    using EntryPtr = std::shared_ptr<const FunctionEntry>;

    FunctionTable() = default;
    FunctionTable(const FunctionTable&) = delete;
    FunctionTable& operator=(const FunctionTable&) = delete;

    // The newest definition of name, or the one that many places behind it; null
    // when there is none.
    EntryPtr lookUpFunction(std::string_view name, std::size_t behind = 0) const;

    // Enters a definition in front of the older ones of its name; always succeeds.
    void addFunction(std::string name, std::vector<FunctionParameter> parameters, NodePtr body, ModuleId module,
                     int builtinNumber);

    // Removes the newest definition of name; false when there is none.
    bool removeFunction(std::string_view name);

    // Removes every definition that module entered.
    void removeModule(ModuleId module);

    // The number of definitions.
    std::size_t size() const;

private:
    mutable std::shared_mutex mutex_;
    std::map<std::string, std::vector<EntryPtr>, std::less<>> entries_;  // newest first
};

// The process's table.
FunctionTable& functionTable();

}  // namespace zav
