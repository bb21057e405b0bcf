/*
 * Keeps one process-wide handler registry, made on first use, and passes registration by name and
 * lookup by built-in number on to it.
 */
#include "commands/CommonCommandRegistry.h"

#include "commands/BuiltinHandlerRegistry.h"

namespace zav {

namespace {

BuiltinHandlerRegistry<CommonCommand>& registry()
{
    static BuiltinHandlerRegistry<CommonCommand> instance;
    return instance;
}

}  // namespace

void registerCommonCommand(std::string_view name, CommonCommand command)
{
    registry().add(name, std::move(command));
}

const CommonCommand* findCommonCommand(int builtinNumber)
{
    return registry().find(builtinNumber);
}

}  // namespace zav
