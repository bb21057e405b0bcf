/*
 * Ownership of evaluation results and helpers for reading them. A Value holds a raw node pointer
 * and a flag that says whether it owns the node. release() deletes only an owned node. take()
 * hands the node to the caller, deep-copying a borrowed one first so the caller always gets a node
 * it may keep. copyValue, truthValue and isNumericText are free helpers used by evaluation.
 */
#include "script/Value.h"

#include "state/LeadingInteger.h"

#include <algorithm>

namespace zav {

// A null NodePtr gives an empty value that owns nothing.
Value::Value(NodePtr temporary) : node_(temporary.release()), owned_(node_ != nullptr)
{
    if (node_)
        node_->setTemporary(true);
}

Value Value::borrowed(const ScriptNode* node)
{
    Value value;
    // A borrowed node is only ever read through this value.
    value.node_ = const_cast<ScriptNode*>(node);
    return value;
}

Value& Value::operator=(Value&& other) noexcept
{
    // Without this guard a self-move would release the node and then adopt the freed pointer.
    if (this != &other) {
        release();
        node_ = std::exchange(other.node_, nullptr);
        owned_ = std::exchange(other.owned_, false);
    }
    return *this;
}

void Value::release()
{
    if (owned_)
        delete node_;
    node_ = nullptr;
    owned_ = false;
}

NodePtr Value::take() &&
{
    if (!node_)
        return nullptr;
    NodePtr result;
    // An owned node is handed over as it is. A borrowed literal is copied so the caller never owns
    // part of the syntax tree.
    if (owned_) {
        result.reset(node_);
    } else {
        result = copyValue(node_);
        result->setTemporary(true);
    }
    node_ = nullptr;
    owned_ = false;
    return result;
}

NodePtr Value::takeOwned() &&
{
    NodePtr result = std::move(*this).take();
    // Cleared because the receiving variable, not the evaluation, owns the node from now on.
    if (result)
        result->setTemporary(false);
    return result;
}

NodePtr copyValue(const ScriptNode* value)
{
    if (!value)
        return nullptr;
    // Integers and strings keep the source's temporary flag; other kinds go through copyNode.
    switch (value->kind()) {
    case NodeKind::Integer:
        return ScriptNode::makeInteger(value->value(), value->temporary());
    case NodeKind::String:
        return ScriptNode::makeString(value->text(), value->temporary());
    default:
        return copyNode(value);
    }
}

std::int32_t truthValue(const ScriptNode* value)
{
    if (!value)
        return 0;
    switch (value->kind()) {
    case NodeKind::Integer:
        return value->value();
    case NodeKind::String:
        // A string counts by its leading digits, so "12ab" gives 12 and "ab" gives 0.
        return leadingInteger(value->text());
    default:
        return 0;
    }
}

bool isNumericText(std::string_view text)
{
    // An empty text gives true, since all_of over an empty range is true.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace zav
