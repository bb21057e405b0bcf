#pragma once

#include "script/ScriptNode.h"
#include "script/Value.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace zav {

class Evaluator;
class VariableTable;

// One call of a built-in command as an executor sees it: the command's name and
// number, its arguments found by parameter name, and the evaluation it belongs to.
//
// The accessors check an argument and report what is wrong with it as a run-time
// error of the evaluation, with the command's name: a parameter that is not there
// string 47, an argument of the wrong type string 51. They then yield nothing, and
// the command yields nothing too. Commands check all their arguments before they
// act.
class CommandCall {
public:
    CommandCall(const std::string& name, VariableTable& arguments, Evaluator& evaluator, int builtinNumber);
    CommandCall(const CommandCall&) = delete;
    CommandCall& operator=(const CommandCall&) = delete;

    const std::string& name() const { return name_; }
    // The built-in number; for a declaration written in a module (number -1), the
    // number of the built-in command of that name, or -1 when there is none.
    int number() const { return number_; }
    Evaluator& evaluator() const { return evaluator_; }

    // The argument of any type (valid for the rest of the call), or null.
    const ScriptNode* value(std::string_view parameter);
    std::optional<std::int32_t> integer(std::string_view parameter);
    const std::string* string(std::string_view parameter);

    // Stores a result into a by-reference argument (the caller's variable).
    bool store(std::string_view parameter, NodePtr value);

    // Reports string 51 for this command.
    void reportWrongType() const;

private:
    const std::string& name_;
    VariableTable& arguments_;
    Evaluator& evaluator_;
    int number_;
    std::deque<Value> held_;  // arguments read through a reference, kept for the call
};

}  // namespace zav
