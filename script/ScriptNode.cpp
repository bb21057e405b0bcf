/*
 * Builds, copies and frees the nodes of script trees and values. Each factory creates one node of
 * its kind and moves its children into slots of parts_, while an array keeps a separate element
 * list that it either owns or only borrows. Destruction and copyNode both walk the tree with an
 * explicit work list instead of recursion, and a counter tracks how many nodes are alive.
 */
#include "script/ScriptNode.h"

#include <utility>

namespace zav {

ScriptNode::ScriptNode(NodeKind kind) : kind_(kind)
{
    // The counter rises with each construction and falls in the destructor; relaxed ordering is
    // enough for a plain count.
    live_.fetch_add(1, std::memory_order_relaxed);
}

ScriptNode::~ScriptNode()
{
    live_.fetch_sub(1, std::memory_order_relaxed);
    // Leaves and borrowing arrays return here without building a work list.
    if (!hasChildren())
        return;
    // Children are taken apart one level at a time with an explicit work list, so
    // that a statement list of any length or a value of any depth is destroyed
    // without deep recursion: each node deleted here has no children left.
    std::vector<ScriptNode*> doomed;
    detachChildren(doomed);
    while (!doomed.empty()) {
        ScriptNode* node = doomed.back();
        doomed.pop_back();
        // Each popped node hands its own children to the list before it is deleted, so its
        // destructor finds none and returns early; recursion never goes more than one level deep.
        node->detachChildren(doomed);
        delete node;
    }
}

bool ScriptNode::hasChildren() const
{
    for (const NodePtr& part : parts_)
        if (part)
            return true;
    // Elements that are only borrowed do not count as children, since this node must not delete
    // them.
    return ownsElements_ && !elements_.empty();
}

void ScriptNode::detachChildren(std::vector<ScriptNode*>& doomed)
{
    for (NodePtr& part : parts_)
        if (part)
            doomed.push_back(part.release());
    if (ownsElements_) {
        for (ScriptNode* element : elements_)
            if (element)
                doomed.push_back(element);
    }
    // The list is cleared even when borrowed, so those pointers are dropped, never deleted.
    elements_.clear();
}

NodePtr ScriptNode::makeEmpty() { return NodePtr(new ScriptNode(NodeKind::Empty)); }
NodePtr ScriptNode::makeBreak() { return NodePtr(new ScriptNode(NodeKind::Break)); }
NodePtr ScriptNode::makeContinue() { return NodePtr(new ScriptNode(NodeKind::Continue)); }

NodePtr ScriptNode::makeLoop(NodePtr init, NodePtr condition, NodePtr step, NodePtr body)
{
    NodePtr node(new ScriptNode(NodeKind::Loop));
    node->parts_ = {std::move(init), std::move(condition), std::move(step), std::move(body)};
    return node;
}

NodePtr ScriptNode::makeDoLoop(NodePtr condition, NodePtr body)
{
    NodePtr node(new ScriptNode(NodeKind::DoLoop));
    node->parts_[kCondition] = std::move(condition);
    node->parts_[kBody] = std::move(body);
    return node;
}

NodePtr ScriptNode::makeIf(NodePtr condition, NodePtr thenPart)
{
    NodePtr node(new ScriptNode(NodeKind::If));
    node->parts_[kCondition] = std::move(condition);
    node->parts_[kThen] = std::move(thenPart);
    return node;
}

NodePtr ScriptNode::makeIfElse(NodePtr condition, NodePtr thenPart, NodePtr elsePart)
{
    NodePtr node(new ScriptNode(NodeKind::IfElse));
    node->parts_[kCondition] = std::move(condition);
    node->parts_[kThen] = std::move(thenPart);
    node->parts_[kElse] = std::move(elsePart);
    return node;
}

NodePtr ScriptNode::makeBinary(BinaryOperator op, NodePtr left, NodePtr right)
{
    NodePtr node(new ScriptNode(NodeKind::Binary));
    // The operator is kept as its integer value in value_, the field that holds the value of an
    // integer node.
    node->value_ = static_cast<std::int32_t>(op);
    node->parts_[0] = std::move(left);
    node->parts_[1] = std::move(right);
    return node;
}

NodePtr ScriptNode::makeUnary(UnaryOperator op, NodePtr operand)
{
    NodePtr node(new ScriptNode(NodeKind::Unary));
    node->value_ = static_cast<std::int32_t>(op);
    node->parts_[0] = std::move(operand);
    return node;
}

NodePtr ScriptNode::makeInteger(std::int32_t value, bool temporary)
{
    NodePtr node(new ScriptNode(NodeKind::Integer));
    node->value_ = value;
    node->temporary_ = temporary;
    return node;
}

NodePtr ScriptNode::makeString(std::string text, bool temporary)
{
    NodePtr node(new ScriptNode(NodeKind::String));
    node->text_ = std::move(text);
    node->temporary_ = temporary;
    return node;
}

NodePtr ScriptNode::makeVariable(std::string name, bool byReference)
{
    NodePtr node(new ScriptNode(NodeKind::Variable));
    node->text_ = std::move(name);
    // flag_ means "by reference" for a variable and "keeps value" for a sequence.
    node->flag_ = byReference;
    return node;
}

NodePtr ScriptNode::makeSequence(NodePtr first, NodePtr second, bool keepsValue)
{
    NodePtr node(new ScriptNode(NodeKind::Sequence));
    node->parts_[0] = std::move(first);
    node->parts_[1] = std::move(second);
    node->flag_ = keepsValue;
    return node;
}

NodePtr ScriptNode::makeList(NodePtr first, NodePtr rest)
{
    NodePtr node(new ScriptNode(NodeKind::List));
    node->parts_[0] = std::move(first);
    node->parts_[1] = std::move(rest);
    return node;
}

NodePtr ScriptNode::makeSubscript(NodePtr base, NodePtr indexes)
{
    NodePtr node(new ScriptNode(NodeKind::Subscript));
    node->parts_[0] = std::move(base);
    node->parts_[1] = std::move(indexes);
    return node;
}

NodePtr ScriptNode::makeCall(std::string name, NodePtr arguments)
{
    NodePtr node(new ScriptNode(NodeKind::Call));
    node->text_ = std::move(name);
    // The arguments go in slot 1 and slot 0 stays empty.
    node->parts_[1] = std::move(arguments);
    return node;
}

NodePtr ScriptNode::makeArray(bool temporary, bool ownsElements)
{
    NodePtr node(new ScriptNode(NodeKind::Array));
    node->temporary_ = temporary;
    // An owning array deletes its elements with itself; a borrowing one only points at nodes that
    // live elsewhere.
    node->ownsElements_ = ownsElements;
    return node;
}

NodePtr ScriptNode::makeReturn(NodePtr expression)
{
    NodePtr node(new ScriptNode(NodeKind::Return));
    node->parts_[0] = std::move(expression);
    return node;
}

NodePtr ScriptNode::makeCharRef(char* target)
{
    NodePtr node(new ScriptNode(NodeKind::CharRef));
    node->charTarget_ = target;
    return node;
}

NodePtr ScriptNode::makeSwitch(NodePtr selector, NodePtr caseValues, NodePtr caseBodies)
{
    NodePtr node(new ScriptNode(NodeKind::Switch));
    node->parts_[0] = std::move(selector);
    node->parts_[1] = std::move(caseValues);
    node->parts_[2] = std::move(caseBodies);
    return node;
}

NodePtr ScriptNode::makeCallPrevious(NodePtr call)
{
    NodePtr node(new ScriptNode(NodeKind::CallPrevious));
    node->parts_[0] = std::move(call);
    return node;
}

std::size_t ScriptNode::argumentCount() const
{
    const ScriptNode* list = arguments();
    // A call without an argument list counts 0 arguments.
    return list ? list->elementCount() : 0;
}

void ScriptNode::appendElement(NodePtr element)
{
    assert(kind_ == NodeKind::Array && ownsElements_);
    // The array takes ownership; the element is freed with the array.
    elements_.push_back(element.release());
}

void ScriptNode::appendBorrowed(ScriptNode* element)
{
    assert(kind_ == NodeKind::Array && !ownsElements_);
    // The caller must keep the element alive for as long as the array uses it.
    elements_.push_back(element);
}

void ScriptNode::replaceElement(std::size_t index, NodePtr element)
{
    assert(kind_ == NodeKind::Array && ownsElements_ && index < elements_.size());
    // The previous element is deleted when old goes out of scope at the end of the function.
    NodePtr old(std::exchange(elements_[index], element.release()));
}

NodePtr ScriptNode::takeElement(std::size_t index)
{
    assert(kind_ == NodeKind::Array && ownsElements_ && index < elements_.size());
    // This leaves a null hole and the size unchanged; destruction skips it and copyNode copies it
    // as null.
    return NodePtr(std::exchange(elements_[index], nullptr));
}

NodePtr ScriptNode::shallowCopy() const
{
    NodePtr copy(new ScriptNode(kind_));
    copy->temporary_ = temporary_;
    copy->flag_ = flag_;
    // A copy always owns its elements, even of a borrowing array, because copyNode appends fresh
    // copies of them.
    copy->ownsElements_ = kind_ == NodeKind::Array;
    copy->value_ = value_;
    copy->text_ = text_;
    // Only the pointer is copied, so both nodes refer to the same character.
    copy->charTarget_ = charTarget_;
    return copy;
}

NodePtr copyNode(const ScriptNode* node)
{
    if (!node)
        return nullptr;
    // Depth-first with an explicit work list, like destruction. A job copies one
    // node into a child slot or appends it to an array; the jobs of an array's
    // elements are pushed last first, so they are appended in order.
    struct Job {
        const ScriptNode* source;
        NodePtr* slot;          // where the copy goes, or
        ScriptNode* intoArray;  // the array it is appended to
    };
    NodePtr root;
    // The first job writes the copy of the root into root.
    std::vector<Job> jobs{{node, &root, nullptr}};
    while (!jobs.empty()) {
        const Job job = jobs.back();
        jobs.pop_back();
        // Only an array element can be null here, since null parts are never queued; a null entry
        // is appended so the later elements keep their positions.
        if (!job.source) {
            job.intoArray->elements_.push_back(nullptr);
            continue;
        }
        NodePtr copy = job.source->shallowCopy();
        ScriptNode* target = copy.get();
        if (job.slot)
            *job.slot = std::move(copy);
        else
            job.intoArray->elements_.push_back(copy.release());
        for (std::size_t i = 0; i < target->parts_.size(); ++i)
            if (job.source->parts_[i])
                jobs.push_back({job.source->parts_[i].get(), &target->parts_[i], nullptr});
        const auto& elements = job.source->elements_;
        target->elements_.reserve(elements.size());
        // For elements A, B, C the jobs are pushed C, B, A, so A is popped and appended first.
        for (auto it = elements.rbegin(); it != elements.rend(); ++it)
            jobs.push_back({*it, nullptr, target});
    }
    return root;
}

void destroyNode(NodePtr& slot)
{
    // Resetting runs the iterative destructor, so even a very deep tree is freed without deep
    // recursion.
    slot.reset();
}

}  // namespace zav
