#include "view/ViewCommandRegistry.h"

#include "commands/BuiltinCommands.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace zav {

namespace {

struct Registry {
    std::mutex mutex;
    std::array<std::unique_ptr<const ViewCommand>, kHighestBuiltinNumber + 1> commands;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

}  // namespace

void registerViewCommand(std::string_view name, ViewCommand command)
{
    const BuiltinCommand* builtin = findBuiltinCommand(name);
    if (!builtin)
        std::abort();  // a handler for a command the table does not have
    Registry& table = registry();
    const std::lock_guard lock(table.mutex);
    // A replaced handler stays alive: a view on another thread may be running it.
    static std::vector<std::unique_ptr<const ViewCommand>> retired;
    auto& entry = table.commands[static_cast<std::size_t>(builtin->number)];
    if (entry)
        retired.push_back(std::move(entry));
    entry = std::make_unique<const ViewCommand>(std::move(command));
}

const ViewCommand* findViewCommand(int builtinNumber)
{
    if (builtinNumber < 1 || builtinNumber > kHighestBuiltinNumber)
        return nullptr;
    Registry& table = registry();
    const std::lock_guard lock(table.mutex);
    return table.commands[static_cast<std::size_t>(builtinNumber)].get();
}

}  // namespace zav
