#pragma once

#include "script/ScriptNode.h"

#include <cstdint>
#include <string>
#include <utility>

namespace zav {

// What one evaluation yields: nothing, a value the caller merely looks at (a
// literal of the syntax tree, which outlives the evaluation), or a temporary that
// the caller owns. A Value releases its temporary when it goes (the language's
// releaseValue), and take() hands over a value the caller may keep (takeValue).
//
// Only literals are ever borrowed. Variables are read as temporary copies, so that
// no value can be destroyed under a reader: in `(x = 5) + x` the right operand is
// read first and stays valid while the left one replaces x.
class Value {
public:
    Value() = default;
    // A temporary; its temporary flag is set.
    explicit Value(NodePtr temporary);
    // A node owned by someone else that outlives this value.
    static Value borrowed(const ScriptNode* node);

    static Value integer(std::int32_t number) { return Value(ScriptNode::makeInteger(number, true)); }
    static Value string(std::string text) { return Value(ScriptNode::makeString(std::move(text), true)); }

    Value(Value&& other) noexcept
        : node_(std::exchange(other.node_, nullptr)), owned_(std::exchange(other.owned_, false))
    {
    }
    Value& operator=(Value&& other) noexcept;
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;
    ~Value() { release(); }

    explicit operator bool() const { return node_ != nullptr; }
    const ScriptNode* get() const { return node_; }
    const ScriptNode* operator->() const { return node_; }
    bool isTemporary() const { return owned_; }

    // takeValue: the temporary itself, or a temporary deep copy of a borrowed node
    // (null for nothing). The value is empty afterwards.
    NodePtr take() &&;

    // Storing a value in a variable: take() with the temporary flag cleared, since
    // the variable owns it from now on.
    NodePtr takeOwned() &&;

private:
    void release();

    ScriptNode* node_ = nullptr;
    bool owned_ = false;
};

// A deep copy of a value (null for null); integers and strings, the common case,
// without the general copier's work list.
NodePtr copyValue(const ScriptNode* value);

// The number a value stands for: an integer's value, the leading digits of a
// string (read as atoi reads them), 0 for an array or nothing. Conditions are true
// when it is not 0.
std::int32_t truthValue(const ScriptNode* value);

// A string that an integer beside it in a binary operation turns into a number:
// empty, or digits only.
bool isNumericText(std::string_view text);

}  // namespace zav
