#pragma once

#include "script/ModuleId.h"
#include "script/ScriptNode.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace zav {

// The cell of a global variable. A global starts bound to its definition, the
// expression written in its module, which is evaluated at every read until a value
// is first assigned; then it holds that value. Both are guarded by the table's lock.
struct GlobalCell {
    std::shared_ptr<const ScriptNode> definition;  // until a value is assigned
    NodePtr value;
};

// The global variables of all modules, shared by every evaluation on every thread.
//
// Threads: one lock guards the names and every cell's contents, and it is held
// only for short steps that never evaluate script code, so no reader ever sees a
// table or a cell in the middle of a change. Readers take what they need out of
// it: a copy of the value, or the definition (kept alive by its shared pointer
// while it is evaluated outside the lock). A cell is shared, so a by-reference
// parameter bound to a global keeps its cell even when the module that defined it
// is taken out meanwhile.
class GlobalVariableTable {
public:
    GlobalVariableTable() = default;
    GlobalVariableTable(const GlobalVariableTable&) = delete;
    GlobalVariableTable& operator=(const GlobalVariableTable&) = delete;

    // Adds a global bound to definition or, when the name exists, binds its cell to
    // the new definition instead of what it held (the entry keeps its first module).
    void defineGlobal(std::string name, NodePtr definition, ModuleId module);

    // The cell of the global with that name, or null.
    std::shared_ptr<GlobalCell> find(std::string_view name) const;

    // Removes every global that module entered.
    void removeModule(ModuleId module);

    // Runs action(cell) under the lock. The action must not evaluate anything.
    template <typename Action>
    decltype(auto) access(GlobalCell& cell, Action&& action)
    {
        const std::lock_guard lock(mutex_);
        return std::invoke(std::forward<Action>(action), cell);
    }

    std::size_t size() const;

private:
    struct Entry {
        ModuleId module;
        std::shared_ptr<GlobalCell> cell;
    };

    mutable std::mutex mutex_;
    std::map<std::string, Entry, std::less<>> entries_;
};

// The process's table.
GlobalVariableTable& globalVariables();

}  // namespace zav
