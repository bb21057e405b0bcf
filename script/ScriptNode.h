#pragma once

#include <array>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zav {

// The kinds of ScriptNode; the codes are part of the language's design.
enum class NodeKind : std::int32_t {
    Empty = 0,         // the statement {}
    Loop = 1,          // for and while: init, condition, step, body (each may be null)
    DoLoop = 2,        // condition, body
    If = 3,            // condition, then-part
    IfElse = 4,        // condition, then-part, else-part
    Binary = 5,        // left, right, operator, parenthesized flag
    Unary = 6,         // operand, operator
    Integer = 7,       // temporary flag, value
    String = 8,        // temporary flag, text
    Variable = 9,      // name, by-reference flag (parameter lists only)
    Sequence = 10,     // first, second; see keepsValue()
    List = 11,         // comma expression: first, rest
    Break = 12,
    Continue = 13,
    Subscript = 14,    // base, indexes (an array node)
    Call = 15,         // name, arguments (an array node)
    Array = 16,        // temporary flag, elements, owns-elements flag
    Return = 17,       // expression or null
    CharRef = 18,      // one character inside a string value (run time only)
    Switch = 19,       // selector, case values (array; null = default), case bodies (array)
    CallPrevious = 20, // the call after ':'
};

enum class BinaryOperator : std::int32_t {
    BitAnd = 0, BitOr = 1, BitXor = 2, Or = 3, And = 4,
    Equal = 5, NotEqual = 6, GreaterEqual = 7, LessEqual = 8, Less = 9, Greater = 10,
    Add = 11, Subtract = 12, Multiply = 13, Divide = 14, Remainder = 15,
    Assign = 16, Concatenate = 17,
};

enum class UnaryOperator : std::int32_t { Increment = 0, Decrement = 1, Not = 2, Negate = 3 };

class ScriptNode;
using NodePtr = std::unique_ptr<ScriptNode>;

// One record type for the nodes of Z syntax trees and for the language's run-time
// values: an integer, string or array literal node *is* an integer, string or array
// value, so the evaluator returns literals themselves and copies and destroys trees
// and values alike (copyNode, destroyNode).
//
// Ownership: every child slot owns its node. An array owns its elements when its
// owns-elements flag is set (always for arrays the parser makes and for copies);
// elements may be null (a `default` in a switch's case values). The temporary flag
// of integers, strings and arrays tells whoever receives a value from an evaluation
// whether it must destroy it (set) or must leave it to a variable or the tree (clear).
//
// Every node made is counted until it is destroyed (liveCount()), so that a leak of
// trees or values shows. Destroying and copying work without recursion, so neither
// a long statement list nor a deeply nested value can exhaust the stack.
class ScriptNode {
public:
    static NodePtr makeEmpty();
    static NodePtr makeLoop(NodePtr init, NodePtr condition, NodePtr step, NodePtr body);
    static NodePtr makeDoLoop(NodePtr condition, NodePtr body);
    static NodePtr makeIf(NodePtr condition, NodePtr thenPart);
    static NodePtr makeIfElse(NodePtr condition, NodePtr thenPart, NodePtr elsePart);
    static NodePtr makeBinary(BinaryOperator op, NodePtr left, NodePtr right);
    static NodePtr makeUnary(UnaryOperator op, NodePtr operand);
    static NodePtr makeInteger(std::int32_t value, bool temporary = false);
    static NodePtr makeString(std::string text, bool temporary = false);
    static NodePtr makeVariable(std::string name, bool byReference = false);
    // keepsValue: the sequence's value is its first part's (see keepsValue()).
    static NodePtr makeSequence(NodePtr first, NodePtr second, bool keepsValue = false);
    static NodePtr makeList(NodePtr first, NodePtr rest);
    static NodePtr makeBreak();
    static NodePtr makeContinue();
    static NodePtr makeSubscript(NodePtr base, NodePtr indexes);
    static NodePtr makeCall(std::string name, NodePtr arguments);
    static NodePtr makeArray(bool temporary, bool ownsElements = true);
    static NodePtr makeReturn(NodePtr expression);
    static NodePtr makeCharRef(char* target);
    static NodePtr makeSwitch(NodePtr selector, NodePtr caseValues, NodePtr caseBodies);
    static NodePtr makeCallPrevious(NodePtr call);

    ScriptNode(const ScriptNode&) = delete;
    ScriptNode& operator=(const ScriptNode&) = delete;
    ~ScriptNode();

    NodeKind kind() const { return kind_; }
    bool is(NodeKind kind) const { return kind_ == kind; }

    // Nodes made and not yet destroyed, in the whole process.
    static long liveCount() { return live_.load(std::memory_order_relaxed); }

    // --- Child slots, by kind. The slot references allow taking or replacing a child.
    NodePtr& init() { return slot(kInit, NodeKind::Loop); }
    NodePtr& condition() { return parts_[kCondition]; }                 // Loop, DoLoop, If, IfElse
    NodePtr& step() { return slot(kStep, NodeKind::Loop); }
    NodePtr& body() { return parts_[kBody]; }                           // Loop, DoLoop
    NodePtr& thenPart() { return parts_[kThen]; }                       // If, IfElse
    NodePtr& elsePart() { return slot(kElse, NodeKind::IfElse); }
    NodePtr& left() { return slot(0, NodeKind::Binary); }
    NodePtr& right() { return slot(1, NodeKind::Binary); }
    NodePtr& operand() { return slot(0, NodeKind::Unary); }
    NodePtr& first() { return parts_[0]; }                              // Sequence, List
    NodePtr& second() { return parts_[1]; }                             // Sequence, List (the rest)
    NodePtr& base() { return slot(0, NodeKind::Subscript); }
    NodePtr& indexes() { return slot(1, NodeKind::Subscript); }
    NodePtr& arguments() { return slot(1, NodeKind::Call); }
    NodePtr& expression() { return slot(0, NodeKind::Return); }
    NodePtr& selector() { return slot(0, NodeKind::Switch); }
    NodePtr& caseValues() { return slot(1, NodeKind::Switch); }
    NodePtr& caseBodies() { return slot(2, NodeKind::Switch); }
    NodePtr& call() { return slot(0, NodeKind::CallPrevious); }
    // The same children, read-only.
    const ScriptNode* init() const { return get(kInit, NodeKind::Loop); }
    const ScriptNode* condition() const { return parts_[kCondition].get(); }
    const ScriptNode* step() const { return get(kStep, NodeKind::Loop); }
    const ScriptNode* body() const { return parts_[kBody].get(); }
    const ScriptNode* thenPart() const { return parts_[kThen].get(); }
    const ScriptNode* elsePart() const { return get(kElse, NodeKind::IfElse); }
    const ScriptNode* left() const { return get(0, NodeKind::Binary); }
    const ScriptNode* right() const { return get(1, NodeKind::Binary); }
    const ScriptNode* operand() const { return get(0, NodeKind::Unary); }
    const ScriptNode* first() const { return parts_[0].get(); }
    const ScriptNode* second() const { return parts_[1].get(); }
    const ScriptNode* base() const { return get(0, NodeKind::Subscript); }
    const ScriptNode* indexes() const { return get(1, NodeKind::Subscript); }
    const ScriptNode* arguments() const { return get(1, NodeKind::Call); }
    const ScriptNode* expression() const { return get(0, NodeKind::Return); }
    const ScriptNode* selector() const { return get(0, NodeKind::Switch); }
    const ScriptNode* caseValues() const { return get(1, NodeKind::Switch); }
    const ScriptNode* caseBodies() const { return get(2, NodeKind::Switch); }
    const ScriptNode* call() const { return get(0, NodeKind::CallPrevious); }

    // --- Scalars, by kind.
    std::int32_t value() const { return value_; }                       // Integer
    void setValue(std::int32_t value) { value_ = value; }
    const std::string& text() const { return text_; }                   // String text, Variable and Call name
    std::string& text() { return text_; }
    bool temporary() const { return temporary_; }                       // Integer, String, Array
    void setTemporary(bool temporary) { temporary_ = temporary; }
    BinaryOperator binaryOperator() const { return static_cast<BinaryOperator>(value_); }
    UnaryOperator unaryOperator() const { return static_cast<UnaryOperator>(value_); }
    // Binary: the expression stood in parentheses (a parenthesized + or - is never
    // re-grouped to the left).
    bool parenthesized() const { return flag_; }
    void setParenthesized(bool parenthesized) { flag_ = parenthesized; }
    bool byReference() const { return flag_; }                          // Variable
    // Sequence: the first part is an expression whose value is the sequence's
    // value; the second part (post-increments written in that expression) runs
    // after it, and its own value is dropped. Otherwise a sequence has no value.
    bool keepsValue() const { return flag_; }
    char* charTarget() const { return charTarget_; }                    // CharRef
    std::size_t argumentCount() const;                                  // Call

    // --- Array elements.
    bool ownsElements() const { return ownsElements_; }
    std::size_t elementCount() const { return elements_.size(); }
    std::size_t capacity() const { return elements_.capacity(); }
    // The element at index, or null at or past the count.
    ScriptNode* element(std::size_t index) const { return index < elements_.size() ? elements_[index] : nullptr; }
    std::span<ScriptNode* const> elements() const { return elements_; }
    // Appends an element the array will own (owning arrays only).
    void appendElement(NodePtr element);
    // Appends an element someone else owns (arrays without owns-elements only).
    void appendBorrowed(ScriptNode* element);
    // Puts element in place of the one at index (destroying that one when owned).
    void replaceElement(std::size_t index, NodePtr element);
    // Takes the element at index out of an owning array, leaving null in its place.
    NodePtr takeElement(std::size_t index);

private:
    friend NodePtr copyNode(const ScriptNode* node);

    static constexpr std::size_t kInit = 0, kCondition = 1, kStep = 2, kBody = 3, kThen = 2, kElse = 3;

    explicit ScriptNode(NodeKind kind);
    NodePtr& slot(std::size_t index, NodeKind expected)
    {
        expect(expected);
        return parts_[index];
    }
    const ScriptNode* get(std::size_t index, NodeKind expected) const
    {
        expect(expected);
        return parts_[index].get();
    }
    void expect([[maybe_unused]] NodeKind expected) const { assert(kind_ == expected); }
    bool hasChildren() const;
    // Moves every owned child into doomed, leaving this node without children.
    void detachChildren(std::vector<ScriptNode*>& doomed);
    // A copy of the kind and scalars, without children or elements.
    NodePtr shallowCopy() const;

    NodeKind kind_;
    bool temporary_ = false;
    bool flag_ = false;  // parenthesized, by-reference or keeps-value, by kind
    bool ownsElements_ = false;
    std::int32_t value_ = 0;
    std::string text_;
    std::array<NodePtr, 4> parts_;
    std::vector<ScriptNode*> elements_;
    char* charTarget_ = nullptr;

    static inline std::atomic<long> live_{0};
};

// A deep copy of node (null for null). Copied arrays own their copied elements.
[[nodiscard]] NodePtr copyNode(const ScriptNode* node);

// Destroys the node in slot with everything it owns and clears the slot.
void destroyNode(NodePtr& slot);

}  // namespace zav
