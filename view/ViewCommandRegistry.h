#pragma once

#include "script/ScriptNode.h"

#include <functional>
#include <string_view>

namespace zav {

class CommandCall;
class View;

// Commands that every view answers but that live in a higher layer (search and
// replace, process launch): the layer registers them once at start-up, and a
// view runs them after its own handlers and before the common commands.
using ViewCommand = std::function<NodePtr(View&, CommandCall&)>;

// Registers (or replaces) the handler of a built-in command; aborts for a name
// the built-in command table does not have.
void registerViewCommand(std::string_view name, ViewCommand command);
// The handler registered for a built-in number, or null.
const ViewCommand* findViewCommand(int builtinNumber);

}  // namespace zav
