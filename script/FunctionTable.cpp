/*
 * Implements the process's function table: each name maps to a vector of shared entries, newest
 * first, guarded by a shared_mutex taken shared for lookups and counting and exclusively for
 * changes. Removed entries are moved into locals declared before the lock, so their destructors
 * run only after the lock is released. A name stays in the map only while it has at least one
 * definition.
 */
#include "script/FunctionTable.h"

#include <mutex>

namespace zav {

FunctionTable::EntryPtr FunctionTable::lookUpFunction(std::string_view name, std::size_t behind) const
{
    const std::shared_lock lock(mutex_);
    const auto it = entries_.find(name);
    // With two definitions, behind 0 or 1 finds one and behind 2 returns null.
    if (it == entries_.end() || behind >= it->second.size())
        return nullptr;
    return it->second[behind];
}

void FunctionTable::addFunction(std::string name, std::vector<FunctionParameter> parameters, NodePtr body,
                                ModuleId module, int builtinNumber)
{
    auto entry = std::make_shared<FunctionEntry>();
    // The name is copied here because it is moved into the map key below.
    entry->name = name;
    entry->parameters = std::move(parameters);
    entry->body = std::move(body);
    entry->module = module;
    entry->builtinNumber = builtinNumber;
    // The entry is built before the lock, so the exclusive hold covers only the insertion.
    const std::unique_lock lock(mutex_);
    std::vector<EntryPtr>& definitions = entries_[std::move(name)];
    // Inserting at the front keeps the newest definition first, where behind 0 finds it.
    definitions.insert(definitions.begin(), std::move(entry));
}

bool FunctionTable::removeFunction(std::string_view name)
{
    EntryPtr removed;  // dies outside the lock
    const std::unique_lock lock(mutex_);
    const auto it = entries_.find(name);
    if (it == entries_.end())
        return false;
    // front() is safe because a name whose vector empties is erased, so a listed name never has an
    // empty vector.
    removed = std::move(it->second.front());
    it->second.erase(it->second.begin());
    if (it->second.empty())
        entries_.erase(it);
    return true;
}

void FunctionTable::removeModule(ModuleId module)
{
    std::vector<EntryPtr> removed;  // die outside the lock
    const std::unique_lock lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Each matching entry is copied into removed first, so its last reference can die after
        // the unlock.
        for (const EntryPtr& entry : it->second)
            if (entry->module == module)
                removed.push_back(entry);
        std::erase_if(it->second, [&](const EntryPtr& entry) { return entry->module == module; });
        it = it->second.empty() ? entries_.erase(it) : std::next(it);
    }
}

std::size_t FunctionTable::size() const
{
    const std::shared_lock lock(mutex_);
    // Counts definitions, not names: one name with three definitions adds 3.
    std::size_t count = 0;
    for (const auto& [name, definitions] : entries_)
        count += definitions.size();
    return count;
}

FunctionTable& functionTable()
{
    static FunctionTable instance;
    return instance;
}

}  // namespace zav
