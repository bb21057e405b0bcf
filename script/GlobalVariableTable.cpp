/*
 * Keeps the globals as shared cells in a name-ordered map under one mutex. A new name gets a cell
 * bound to its definition. A known name rebinds its cell and drops any assigned value. Replaced
 * parts and removed cells are held in locals declared before the lock, so they are released after
 * it.
 */
#include "script/GlobalVariableTable.h"

#include <utility>
#include <vector>

namespace zav {

void GlobalVariableTable::defineGlobal(std::string name, NodePtr definition, ModuleId module)
{
    // Held by a shared pointer so a reader can keep the definition alive while evaluating it
    // outside the lock.
    std::shared_ptr<const ScriptNode> bound(std::move(definition));
    // The replaced definition or value dies outside the lock.
    std::shared_ptr<const ScriptNode> oldDefinition;
    NodePtr oldValue;
    const std::lock_guard lock(mutex_);
    const auto it = entries_.find(name);
    if (it == entries_.end()) {
        auto cell = std::make_shared<GlobalCell>();
        cell->definition = std::move(bound);
        // The module is recorded only here, so later redefinitions never change which module owns
        // the entry.
        entries_.emplace(std::move(name), Entry{module, std::move(cell)});
        return;
    }
    GlobalCell& cell = *it->second.cell;
    oldDefinition = std::exchange(cell.definition, std::move(bound));
    // Dropping the value makes reads evaluate the new definition again.
    oldValue = std::move(cell.value);
}

std::shared_ptr<GlobalCell> GlobalVariableTable::find(std::string_view name) const
{
    const std::lock_guard lock(mutex_);
    const auto it = entries_.find(name);
    // The caller gets a shared cell, which outlives the entry's later removal.
    return it == entries_.end() ? nullptr : it->second.cell;
}

void GlobalVariableTable::removeModule(ModuleId module)
{
    std::vector<std::shared_ptr<GlobalCell>> removed;
    const std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.module == module) {
            removed.push_back(std::move(it->second.cell));
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t GlobalVariableTable::size() const
{
    const std::lock_guard lock(mutex_);
    return entries_.size();
}

GlobalVariableTable& globalVariables()
{
    static GlobalVariableTable instance;
    return instance;
}

}  // namespace zav
