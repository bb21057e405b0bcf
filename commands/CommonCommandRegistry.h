#pragma once

#include "script/ScriptNode.h"

#include <functional>
#include <string_view>

namespace zav {

class CommandCall;

// Common commands (those that need no view) that live in a higher layer, such as
// the questions about the syntax file's languages: the layer registers them once
// at start-up, and ZCommonCommands runs them when it has no handler of its own.
using CommonCommand = std::function<NodePtr(CommandCall&)>;

// Registers (or replaces) the handler of a built-in command; aborts for a name
// the built-in command table does not have.
void registerCommonCommand(std::string_view name, CommonCommand command);
// The handler registered for a built-in number, or null.
const CommonCommand* findCommonCommand(int builtinNumber);

}  // namespace zav
