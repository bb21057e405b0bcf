/*
 * Keeps the higher layer's view commands in one function-local table, built on first use:
 * registration goes in by name and lookup by built-in number.
 */
#include "view/ViewCommandRegistry.h"

#include "commands/BuiltinHandlerRegistry.h"

namespace zav {

namespace {

// A function-local static, so the table is built on the first call and C++ makes that
// initialization thread-safe. Registration and lookup share this one instance.
BuiltinHandlerRegistry<ViewCommand>& registry()
{
    static BuiltinHandlerRegistry<ViewCommand> instance;
    return instance;
}

}  // namespace

void registerViewCommand(std::string_view name, ViewCommand command)
{
    registry().add(name, std::move(command));
}

const ViewCommand* findViewCommand(int builtinNumber)
{
    return registry().find(builtinNumber);
}

}  // namespace zav
