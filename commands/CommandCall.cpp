/*
 * Wraps one built-in command call. It resolves the command's number, finds arguments by parameter
 * name in the call's variable table, and reads by-reference arguments through the evaluator. A
 * missing or mistyped argument becomes a run-time error on that evaluator.
 */
#include "commands/CommandCall.h"

#include "commands/BuiltinCommands.h"
#include "script/Evaluator.h"
#include "script/VariableTable.h"

namespace zav {

namespace {

int numberOf(const std::string& name, int builtinNumber)
{
    // A positive number from the caller wins; otherwise the name is looked up, so a declaration
    // written in a module under a built-in's name still gets that built-in's number.
    if (builtinNumber > 0)
        return builtinNumber;
    const BuiltinCommand* command = findBuiltinCommand(name);
    return command ? command->number : -1;
}

}  // namespace

CommandCall::CommandCall(const std::string& name, VariableTable& arguments, Evaluator& evaluator, int builtinNumber)
    : name_(name), arguments_(arguments), evaluator_(evaluator), number_(numberOf(name, builtinNumber))
{
}

const ScriptNode* CommandCall::value(std::string_view parameter)
{
    const VariableTable::Variable* variable = arguments_.find(parameter);
    if (!variable) {
        evaluator_.reportRuntimeError(RuntimeError::numbered(RuntimeMessage::kArgumentCount, name_));
        return nullptr;
    }
    const ScriptNode* node = variable->value.get();
    if (variable->byReference()) {
        // A by-reference argument is read from the caller's variable, and the result is kept in
        // held_ so the node it yields stays usable until the call ends.
        Value value = evaluator_.read(*variable);
        node = value.get();
        if (value)
            held_.push_back(std::move(value));
    }
    // A null value is reported as a wrong type only while the evaluation has no error yet, so a
    // read that already failed does not add a second message.
    if (!node && evaluator_.errorCount() == 0)
        reportWrongType();
    return node;
}

std::optional<std::int32_t> CommandCall::integer(std::string_view parameter)
{
    const ScriptNode* node = value(parameter);
    if (!node)
        return std::nullopt;
    if (!node->is(NodeKind::Integer)) {
        reportWrongType();
        return std::nullopt;
    }
    return node->value();
}

const std::string* CommandCall::string(std::string_view parameter)
{
    const ScriptNode* node = value(parameter);
    if (!node)
        return nullptr;
    if (!node->is(NodeKind::String)) {
        reportWrongType();
        return nullptr;
    }
    return &node->text();
}

bool CommandCall::store(std::string_view parameter, NodePtr value)
{
    VariableTable::Variable* variable = arguments_.find(parameter);
    if (!variable) {
        evaluator_.reportRuntimeError(RuntimeError::numbered(RuntimeMessage::kArgumentCount, name_));
        return false;
    }
    return evaluator_.store(*variable, std::move(value));
}

void CommandCall::reportWrongType() const
{
    evaluator_.reportRuntimeError(RuntimeError::numbered(RuntimeMessage::kArgumentType, name_));
}

}  // namespace zav
