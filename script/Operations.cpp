/*
 * Implements the script language's binary operators and the indexed reads, stores and increments
 * on values, returning every outcome as an OperationResult or optional RuntimeError instead of
 * reporting it. applyBinary sorts operands by kind and passes them to the integer, string or array
 * helpers. readAt walks a path of indexes and hands back a copy of what it reaches. storeAt,
 * stepAt and checkAt share locate, which turns a path into a whole slot, an array element or one
 * character of a string, or into the error that stops it. Integer results are cut to 32 bits by
 * wrap.
 */
#include "script/Operations.h"

#include <climits>
#include <string>
#include <variant>

namespace zav {

namespace {

// Keeps the low 32 bits, going through unsigned so the conversion is defined: 2147483647 + 1
// computed as 2147483648 becomes -2147483648.
std::int32_t wrap(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// number selects which operand-type message accompanies the shared operator-argument text.
RuntimeError operatorError(int number)
{
    return RuntimeError::numbered(number, std::string(RuntimeMessage::kOperatorArgument));
}

OperationResult tooLarge()
{
    return OperationResult::failure(RuntimeError::fixed(RuntimeMessage::kValueTooLarge));
}

// The two texts joined, unless the result would be too long.
OperationResult joined(const std::string& a, const std::string& b)
{
    // The sum is checked before anything is joined, so two 40 MiB texts (80 MiB, over the 64 MiB
    // limit) fail without building the result.
    if (a.size() + b.size() > kMaximumTextLength)
        return tooLarge();
    return {Value::string(a + b)};
}

OperationResult integerOperation(BinaryOperator op, std::int32_t a, std::int32_t b)
{
    // Comparisons and logical operators yield the integer 1 or 0.
    const auto truth = [](bool value) { return Value::integer(value ? 1 : 0); };
    switch (op) {
    case BinaryOperator::BitAnd: return {Value::integer(a & b)};
    case BinaryOperator::BitOr: return {Value::integer(a | b)};
    case BinaryOperator::BitXor: return {Value::integer(a ^ b)};
    // Both operands already arrive as values, so || and && test them without short-circuiting.
    case BinaryOperator::Or: return {truth(a != 0 || b != 0)};
    case BinaryOperator::And: return {truth(a != 0 && b != 0)};
    case BinaryOperator::Equal: return {truth(a == b)};
    case BinaryOperator::NotEqual: return {truth(a != b)};
    case BinaryOperator::GreaterEqual: return {truth(a >= b)};
    case BinaryOperator::LessEqual: return {truth(a <= b)};
    case BinaryOperator::Less: return {truth(a < b)};
    case BinaryOperator::Greater: return {truth(a > b)};
    // Sums, differences and products of two 32-bit numbers always fit in 64 bits, so they are
    // computed there and then wrapped.
    case BinaryOperator::Add: return {Value::integer(wrap(std::int64_t{a} + b))};
    case BinaryOperator::Subtract: return {Value::integer(wrap(std::int64_t{a} - b))};
    case BinaryOperator::Multiply: return {Value::integer(wrap(std::int64_t{a} * b))};
    case BinaryOperator::Divide:
        if (b == 0)
            return OperationResult::failure(RuntimeError::fixed(RuntimeMessage::kDivisionByZero));
        // In 64 bits, -2147483648 / -1 is 2147483648, which wrap turns back into -2147483648; the
        // matching remainder is 0.
        return {Value::integer(wrap(std::int64_t{a} / b))};
    case BinaryOperator::Remainder:
        if (b == 0)
            return OperationResult::failure(RuntimeError::fixed(RuntimeMessage::kDivisionByZero));
        return {Value::integer(wrap(std::int64_t{a} % b))};
    // Operators with no integer meaning end here with the integer-operator error.
    default:
        return OperationResult::failure(operatorError(RuntimeMessage::kIntegerOperator));
    }
}

OperationResult stringOperation(BinaryOperator op, const std::string& a, const std::string& b)
{
    const auto truth = [](bool value) { return Value::integer(value ? 1 : 0); };
    switch (op) {
    case BinaryOperator::Equal: return {truth(a == b)};
    case BinaryOperator::NotEqual: return {truth(a != b)};
    // std::string ordering compares byte by byte, so "ab" < "b" and "a" < "ab"; - and the bitwise
    // operators have no string case and fall to default.
    case BinaryOperator::GreaterEqual: return {truth(a >= b)};
    case BinaryOperator::LessEqual: return {truth(a <= b)};
    case BinaryOperator::Less: return {truth(a < b)};
    case BinaryOperator::Greater: return {truth(a > b)};
    case BinaryOperator::Add: return joined(a, b);
    default:
        return OperationResult::failure(operatorError(RuntimeMessage::kStringOperator));
    }
}

OperationResult append(Value left, Value right)
{
    // An array on the right adds each of its elements, anything else adds one: [1, 2] + [3, 4]
    // needs 4 elements, [1, 2] + 5 needs 3.
    const std::size_t added = right->is(NodeKind::Array) ? right->elementCount() : 1;
    if (left->elementCount() + added > kMaximumArrayLength)
        return tooLarge();
    NodePtr array = std::move(left).take();
    if (right->is(NodeKind::Array)) {
        // A temporary right array gives up its elements through takeElement; otherwise each
        // element is copied with copyNode, leaving right's own node untouched.
        if (right.isTemporary()) {
            NodePtr source = std::move(right).take();
            for (std::size_t i = 0; i < source->elementCount(); ++i)
                array->appendElement(source->takeElement(i));
        } else {
            for (const ScriptNode* element : right->elements())
                array->appendElement(copyNode(element));
        }
    } else {
        // A non-array right side becomes a single new element: [1] + "x" gives [1, "x"].
        array->appendElement(std::move(right).takeOwned());
    }
    return {Value(std::move(array))};
}

// The text of an integer or string operand of `@`.
std::optional<std::string> textOf(const ScriptNode* value)
{
    // An integer joins as its decimal text, so 12 @ "ab" is "12ab"; any other kind yields nullopt
    // and makes `@` an error.
    if (value->is(NodeKind::Integer))
        return std::to_string(value->value());
    if (value->is(NodeKind::String))
        return value->text();
    return std::nullopt;
}

}  // namespace

OperationResult applyBinary(BinaryOperator op, Value left, Value right)
{
    // An empty Value on either side is an operand-type error before any operator is considered.
    if (!left || !right)
        return OperationResult::failure(RuntimeError::numbered(RuntimeMessage::kOperandTypes));
    // `@` is handled before arrays, so an array on either side of `@` gives the string-operator
    // error.
    if (op == BinaryOperator::Concatenate) {
        std::optional<std::string> a = textOf(left.get());
        std::optional<std::string> b = textOf(right.get());
        if (!a || !b)
            return OperationResult::failure(operatorError(RuntimeMessage::kStringOperator));
        return joined(*a, *b);
    }
    // An array on the left accepts only +; an array on the right of a number or string reaches the
    // final operand-type error.
    if (left->is(NodeKind::Array)) {
        if (op != BinaryOperator::Add)
            return OperationResult::failure(operatorError(RuntimeMessage::kArrayOperator));
        return append(std::move(left), std::move(right));
    }
    const ScriptNode* a = left.get();
    const ScriptNode* b = right.get();
    if (a->is(NodeKind::Integer) && b->is(NodeKind::Integer))
        return integerOperation(op, a->value(), b->value());
    if (a->is(NodeKind::String) && b->is(NodeKind::String))
        return stringOperation(op, a->text(), b->text());
    // A numeric string is read as a number by truthValue, otherwise the integer becomes text: "12"
    // + 3 gives 15, "ab" + 3 gives "ab3".
    if (a->is(NodeKind::String) && b->is(NodeKind::Integer)) {
        if (isNumericText(a->text()))
            return integerOperation(op, truthValue(a), b->value());
        return stringOperation(op, a->text(), std::to_string(b->value()));
    }
    if (a->is(NodeKind::Integer) && b->is(NodeKind::String)) {
        if (isNumericText(b->text()))
            return integerOperation(op, a->value(), truthValue(b));
        return stringOperation(op, std::to_string(a->value()), b->text());
    }
    return OperationResult::failure(RuntimeError::numbered(RuntimeMessage::kOperandTypes));
}

OperationResult readAt(const ScriptNode* base, std::span<const std::int32_t> path)
{
    // Each index goes down one level, so a path of two indexes reads an element of an element.
    for (std::size_t step = 0; step < path.size(); ++step) {
        const std::int32_t index = path[step];
        if (base && base->is(NodeKind::Array)) {
            if (index < 0 || static_cast<std::size_t>(index) >= base->elementCount())
                return OperationResult::failure(RuntimeError::numbered(RuntimeMessage::kIndexOutOfRange));
            base = base->element(static_cast<std::size_t>(index));
        } else if (base && base->is(NodeKind::String)) {
            // A string ends the path: "abc"[0][1] is refused even though 0 is in range.
            if (step + 1 != path.size())
                return OperationResult::failure(RuntimeError::numbered(RuntimeMessage::kStringIndexNotLast));
            if (index < 0 || static_cast<std::size_t>(index) >= base->text().size())
                return OperationResult::failure(RuntimeError::numbered(RuntimeMessage::kIndexOutOfRange));
            // The unsigned char cast makes the code 0 to 255, so a byte 0xE9 reads as 233 and not
            // as a negative number.
            return {Value::integer(static_cast<unsigned char>(base->text()[static_cast<std::size_t>(index)]))};
        } else {
            // A null base or any value that is neither array nor string cannot be indexed.
            return OperationResult::failure(RuntimeError::numbered(RuntimeMessage::kNotAnArrayReading));
        }
    }
    // After an empty path the result is a copy of base itself, and a null base gives an empty
    // Value.
    return {base ? Value(copyValue(base)) : Value()};
}

namespace {

// What a path of indexes leads to when something is to be stored there.
struct NodeTarget {
    // Exactly one of root and array is set: root for an empty path, array with index for an
    // element.
    NodePtr* root;        // the path was empty, or
    ScriptNode* array;    // an element of this array
    std::size_t index;

    const ScriptNode* node() const { return mutableNode(); }
    // For an empty path this may be null, because root may hold no value yet.
    ScriptNode* mutableNode() const { return root ? root->get() : array->element(index); }
    void replace(NodePtr value) const
    {
        if (root)
            *root = std::move(value);
        else
            array->replaceElement(index, std::move(value));
    }
};

struct CharacterTarget {
    std::string* text;
    std::size_t index;

    // A zero byte ends the string there, as it always ended a string of this
    // language.
    void put(unsigned char byte) const
    {
        // Storing 0 at index 1 of "abc" leaves "a"; any other byte overwrites in place and keeps
        // the length.
        if (byte == 0)
            text->resize(index);
        else
            (*text)[index] = static_cast<char>(byte);
    }
};

using Target = std::variant<NodeTarget, CharacterTarget, RuntimeError>;

// Applies readAt's checks, but stops one step early and returns the place to write. An empty path
// names root itself even when root is null, so an unset variable can still be assigned.
Target locate(NodePtr& root, std::span<const std::int32_t> path)
{
    if (path.empty())
        return NodeTarget{&root, nullptr, 0};
    ScriptNode* node = root.get();
    for (std::size_t step = 0; step < path.size(); ++step) {
        const std::int32_t index = path[step];
        const bool last = step + 1 == path.size();
        if (node && node->is(NodeKind::Array)) {
            if (index < 0 || static_cast<std::size_t>(index) >= node->elementCount())
                return RuntimeError::numbered(RuntimeMessage::kIndexOutOfRange);
            if (last)
                return NodeTarget{nullptr, node, static_cast<std::size_t>(index)};
            node = node->element(static_cast<std::size_t>(index));
        } else if (node && node->is(NodeKind::String) && last) {
            if (index < 0 || static_cast<std::size_t>(index) >= node->text().size())
                return RuntimeError::numbered(RuntimeMessage::kIndexOutOfRange);
            return CharacterTarget{&node->text(), static_cast<std::size_t>(index)};
        } else {
            return RuntimeError::numbered(RuntimeMessage::kNotAnArrayAssigning);
        }
    }
    return RuntimeError::numbered(RuntimeMessage::kNotAnArrayAssigning);
}

}  // namespace

std::optional<RuntimeError> storeAt(NodePtr& root, std::span<const std::int32_t> path, NodePtr value)
{
    Target target = locate(root, path);
    if (auto* error = std::get_if<RuntimeError>(&target))
        return std::move(*error);
    if (const auto* node = std::get_if<NodeTarget>(&target)) {
        node->replace(std::move(value));
        return std::nullopt;
    }
    const auto& character = std::get<CharacterTarget>(target);
    // An empty string puts 0 and so shortens the text, turning "abcd" after s[2] = "" into "ab";
    // an integer gives its low byte, so 321 stores 65.
    if (value->is(NodeKind::String))
        character.put(value->text().empty() ? 0 : static_cast<unsigned char>(value->text()[0]));
    else if (value->is(NodeKind::Integer))
        character.put(static_cast<unsigned char>(value->value()));
    else
        return RuntimeError::numbered(RuntimeMessage::kOperandTypes);
    return std::nullopt;
}

OperationResult stepAt(NodePtr& root, std::span<const std::int32_t> path, std::int32_t delta, bool wantResult)
{
    Target target = locate(root, path);
    if (auto* error = std::get_if<RuntimeError>(&target))
        return OperationResult::failure(std::move(*error));
    if (const auto* node = std::get_if<NodeTarget>(&target)) {
        // The current value is read as a number by truthValue, moved by delta and wrapped to 32
        // bits.
        const std::int32_t number = wrap(std::int64_t{truthValue(node->node())} + delta);
        // An integer already in the slot is changed in place; a string or an empty slot is
        // replaced by a new integer node.
        if (ScriptNode* stored = node->mutableNode(); stored && stored->is(NodeKind::Integer))
            stored->setValue(number);  // nobody holds a stored value but its variable
        else
            node->replace(ScriptNode::makeInteger(number));
        return wantResult ? OperationResult(Value::integer(number)) : OperationResult();
    }
    const auto& character = std::get<CharacterTarget>(target);
    // The new code is taken modulo 256: byte 0xFF raised by 1 gives 0, and put then ends the
    // string at that index.
    const auto code = static_cast<unsigned char>((*character.text)[character.index] + delta);
    character.put(code);
    return wantResult ? OperationResult(Value::integer(code)) : OperationResult();
}

std::optional<RuntimeError> checkAt(NodePtr& root, std::span<const std::int32_t> path)
{
    // Runs locate only, so an assignment's place can be checked before any value is stored.
    Target target = locate(root, path);
    if (auto* error = std::get_if<RuntimeError>(&target))
        return std::move(*error);
    return std::nullopt;
}

}  // namespace zav
