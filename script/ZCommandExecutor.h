#pragma once

#include "script/ScriptNode.h"

#include <atomic>
#include <string>

namespace zav {

class Evaluator;
class VariableTable;

// Carries out built-in commands. A call of a function without a body (a built-in
// command, or a declaration written in a module) binds its arguments to the
// parameter names in a fresh variable table and hands that table to the
// evaluation's executor, with the command's name and built-in number (-1 for a
// declaration). Executors form a chain by kind of object: each answers its own
// commands and passes the rest on (an edit control to its view, a view to the
// common commands); the common commands report every command nobody answered.
//
// This interface is complete in its header, so that the evaluator can call it
// without depending on the executors that implement it.
class ZCommandExecutor {
public:
    ZCommandExecutor() = default;
    ZCommandExecutor(const ZCommandExecutor&) = delete;
    ZCommandExecutor& operator=(const ZCommandExecutor&) = delete;

    // The command's value: a new temporary, or null, which the caller sees as 1.
    virtual NodePtr execute(const std::string& name, VariableTable& arguments, Evaluator& evaluator,
                            int builtinNumber)
    {
        (void)name, (void)arguments, (void)evaluator, (void)builtinNumber;
        return nullptr;
    }

    virtual ~ZCommandExecutor() = default;

    // Whether a command string is being run through this executor; read by other
    // threads (the window thread shows a busy indicator).
    bool isExecuting() const { return executing_.load(std::memory_order_acquire); }
    virtual void setExecuting(bool executing) { executing_.store(executing, std::memory_order_release); }

    // Makes the rest of the running script work on another executor; only the
    // command queue's shell executor does anything here.
    virtual void switchTarget(ZCommandExecutor& executor) { (void)executor; }

private:
    std::atomic<bool> executing_{false};
};

}  // namespace zav
