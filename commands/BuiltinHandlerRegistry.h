#pragma once

#include "commands/BuiltinCommands.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace zav {

// Handlers of built-in commands that a higher layer registers at start-up for a
// lower layer's executor to run, looked up by built-in number. Replaced handlers
// stay alive, since another thread may be running one. Any thread.
template <typename Handler>
class BuiltinHandlerRegistry {
public:
    // Registers (or replaces) the handler of a built-in command; aborts for a name
    // the built-in command table does not have, which is a programming error.
    void add(std::string_view name, Handler handler)
    {
        const BuiltinCommand* builtin = findBuiltinCommand(name);
        if (!builtin)
            std::abort();
        const std::lock_guard lock(mutex_);
        auto& entry = handlers_[static_cast<std::size_t>(builtin->number)];
        if (entry)
            retired_.push_back(std::move(entry));
        entry = std::make_unique<const Handler>(std::move(handler));
    }

    // The handler registered for a built-in number, or null.
    const Handler* find(int builtinNumber) const
    {
        if (builtinNumber < 1 || builtinNumber > kHighestBuiltinNumber)
            return nullptr;
        const std::lock_guard lock(mutex_);
        return handlers_[static_cast<std::size_t>(builtinNumber)].get();
    }

private:
    mutable std::mutex mutex_;
    std::array<std::unique_ptr<const Handler>, kHighestBuiltinNumber + 1> handlers_;
    std::vector<std::unique_ptr<const Handler>> retired_;
};

}  // namespace zav
