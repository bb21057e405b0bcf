#pragma once

#include "commands/BuiltinCommands.h"
#include "commands/CommandCall.h"

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace zav {

// The commands one executor answers, as member functions found by built-in number.
// Each executor of the chain keeps one table of its own, written with the commands'
// names, and passes every call it finds no handler for down the chain:
//
//     static const CommandHandlers<View> handlers{{"insertString", &View::insertString}, ...};
//     if (auto handler = handlers.find(call.number()))
//         return (this->*handler)(call);
//     return commonCommands().execute(name, arguments, evaluator, builtinNumber);
template <typename Executor>
class CommandHandlers {
public:
    using Handler = NodePtr (Executor::*)(CommandCall&);

    CommandHandlers(std::initializer_list<std::pair<std::string_view, Handler>> handlers)
    {
        for (const auto& [name, handler] : handlers) {
            const BuiltinCommand* command = findBuiltinCommand(name);
            if (!command)
                std::abort();  // a handler for a command the table does not have
            handlers_[static_cast<std::size_t>(command->number)] = handler;
        }
    }

    // The handler of the command with that number, or null.
    Handler find(int number) const
    {
        if (number < 1 || number > kHighestBuiltinNumber)
            return nullptr;
        return handlers_[static_cast<std::size_t>(number)];
    }

private:
    std::array<Handler, kHighestBuiltinNumber + 1> handlers_{};
};

}  // namespace zav
