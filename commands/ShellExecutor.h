#pragma once

#include "script/ZCommandExecutor.h"

namespace zav {

// The executor a command queue runs its items through. It forwards every command to
// its current target, at first the queue's own control (the default target), and
// delivers the pending close requests after each one. switchTarget lets the rest of
// a script work on another control; the queue resets to the default target at the
// start and end of each item.
//
// A shell belongs to its queue's thread: only that thread calls it.
class ShellExecutor : public ZCommandExecutor {
public:
    explicit ShellExecutor(ZCommandExecutor& defaultTarget);

    NodePtr execute(const std::string& name, VariableTable& arguments, Evaluator& evaluator,
                    int builtinNumber) override;

    // Passes the flag on only while another control than the default is the target
    // (the queue tells the default target itself, through reset).
    void setExecuting(bool executing) override;

    // The current target stops executing, executor becomes the target and starts.
    void switchTarget(ZCommandExecutor& executor) override;

    // At the start and end of each queue item: a target the item switched to
    // stops executing, the flag is stored, the default target becomes current
    // again and is told the flag.
    void reset(bool executing);

    ZCommandExecutor& currentTarget() const { return *current_; }
    ZCommandExecutor& defaultTarget() const { return default_; }

private:
    ZCommandExecutor& default_;
    ZCommandExecutor* current_;
};

}  // namespace zav
