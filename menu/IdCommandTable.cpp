/*
 * Maps menu ids to command strings under a mutex, and keeps the two process-wide tables, each made
 * on first use.
 */
#include "menu/IdCommandTable.h"

namespace zav {

void IdCommandTable::bind(int id, std::string_view command)
{
    const std::lock_guard lock(mutex_);
    commands_.insert_or_assign(id, std::string(command));
}

std::optional<std::string> IdCommandTable::command(int id) const
{
    const std::lock_guard lock(mutex_);
    const auto it = commands_.find(id);
    if (it == commands_.end())
        return std::nullopt;
    // Returns a copy of the string, so the caller keeps it after the lock is released and after
    // later rebinds.
    return it->second;
}

IdCommandTable& mainMenuCommands()
{
    static IdCommandTable table;
    return table;
}

IdCommandTable& popupMenuCommands()
{
    static IdCommandTable table;
    return table;
}

}  // namespace zav
