/*
 * Routes each command of a queue item to whichever control is the current target, and delivers
 * close requests once each command has returned. Every reset makes the default target current
 * again.
 */
#include "commands/ShellExecutor.h"

#include "commands/CloseRequests.h"

namespace zav {

ShellExecutor::ShellExecutor(ZCommandExecutor& defaultTarget) : default_(defaultTarget), current_(&defaultTarget) {}

NodePtr ShellExecutor::execute(const std::string& name, VariableTable& arguments, Evaluator& evaluator,
                               int builtinNumber)
{
    NodePtr result = current_->execute(name, arguments, evaluator, builtinNumber);
    deliverCloseRequests();
    return result;
}

void ShellExecutor::setExecuting(bool executing)
{
    if (current_ == &default_)
        return;
    ZCommandExecutor::setExecuting(executing);
    current_->setExecuting(executing);
}

void ShellExecutor::switchTarget(ZCommandExecutor& executor)
{
    current_->setExecuting(false);
    current_ = &executor;
    current_->setExecuting(true);
}

void ShellExecutor::reset(bool executing)
{
    // A control the item switched to is done with it too.
    if (current_ != &default_)
        current_->setExecuting(false);
    // The shell's own flag is stored before the default target is told, so the two agree once
    // reset returns.
    ZCommandExecutor::setExecuting(executing);
    current_ = &default_;
    default_.setExecuting(executing);
}

}  // namespace zav
