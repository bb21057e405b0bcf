#include "commands/CommonCommandRegistry.h"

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
    std::array<std::unique_ptr<const CommonCommand>, kHighestBuiltinNumber + 1> commands;
    // Replaced handlers stay alive: another thread may be running one.
    std::vector<std::unique_ptr<const CommonCommand>> retired;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

}  // namespace

void registerCommonCommand(std::string_view name, CommonCommand command)
{
    const BuiltinCommand* builtin = findBuiltinCommand(name);
    if (!builtin)
        std::abort();  // a handler for a command the table does not have
    Registry& table = registry();
    const std::lock_guard lock(table.mutex);
    auto& entry = table.commands[static_cast<std::size_t>(builtin->number)];
    if (entry)
        table.retired.push_back(std::move(entry));
    entry = std::make_unique<const CommonCommand>(std::move(command));
}

const CommonCommand* findCommonCommand(int builtinNumber)
{
    if (builtinNumber < 1 || builtinNumber > kHighestBuiltinNumber)
        return nullptr;
    Registry& table = registry();
    const std::lock_guard lock(table.mutex);
    return table.commands[static_cast<std::size_t>(builtinNumber)].get();
}

}  // namespace zav
