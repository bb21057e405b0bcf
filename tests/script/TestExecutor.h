#pragma once

#include "script/Evaluator.h"
#include "script/FunctionTable.h"
#include "script/TErrorCollector.h"
#include "script/VariableTable.h"
#include "script/ZCommandExecutor.h"

#include <mutex>
#include <string>

namespace zav::test {

// How show() writes a value: integers in decimal, strings in double quotes, arrays
// in brackets.
inline std::string shown(const ScriptNode* value)
{
    if (!value)
        return "nothing";
    switch (value->kind()) {
    case NodeKind::Integer:
        return std::to_string(value->value());
    case NodeKind::String:
        return '"' + value->text() + '"';
    case NodeKind::Array: {
        std::string text = "[";
        for (std::size_t i = 0; i < value->elementCount(); ++i)
            text += (i ? ", " : "") + shown(value->element(i));
        return text + "]";
    }
    default:
        return "?";
    }
}

// The executor of the language tests. It answers two commands, which it enters in
// the function table:
//   show(value)           writes the value (see shown()) as a line of output
//   setTo(&target, value) stores value into the caller's variable; yields 7
//   done()                writes the line "done"
// Every other command gets the answer "unknown" as a string.
class TestExecutor : public ZCommandExecutor {
public:
    TestExecutor()
    {
        static std::once_flag declared;
        std::call_once(declared, [] {
            functionTable().addFunction("show", {{"value", false}}, nullptr, kNoModule, -1);
            functionTable().addFunction("setTo", {{"target", true}, {"value", false}}, nullptr, kNoModule, -1);
            functionTable().addFunction("done", {}, nullptr, kNoModule, -1);
        });
    }

    NodePtr execute(const std::string& name, VariableTable& arguments, Evaluator& evaluator, int) override
    {
        if (name == "show") {
            errorCollector().print(shown(evaluator.read(*arguments.find("value")).get()));
            return nullptr;
        }
        if (name == "setTo") {
            evaluator.store(*arguments.find("target"), copyNode(arguments.find("value")->value.get()));
            return ScriptNode::makeInteger(7, true);
        }
        if (name == "done") {
            errorCollector().print("done");
            return nullptr;
        }
        return ScriptNode::makeString("unknown", true);
    }
};

}  // namespace zav::test
