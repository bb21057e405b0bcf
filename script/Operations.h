#pragma once

#include "script/RuntimeError.h"
#include "script/ScriptNode.h"
#include "script/Value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zav {

// The result of an operation on values: a value (possibly nothing), or the run-time
// error that stopped it. Operations never report errors themselves, so that they
// can run under a lock; the evaluator reports them afterwards.
struct OperationResult {
    OperationResult() = default;
    OperationResult(Value result) : value(std::move(result)) {}

    static OperationResult failure(RuntimeError error)
    {
        OperationResult result;
        result.error = std::move(error);
        return result;
    }

    Value value;
    std::optional<RuntimeError> error;
};

// The largest string and array an operator makes: a script that keeps doubling a
// value gets an error rather than running the process out of memory.
inline constexpr std::size_t kMaximumTextLength = 64 * 1024 * 1024;
inline constexpr std::size_t kMaximumArrayLength = 1024 * 1024;

// A binary operator other than assignment applied to two values (right operand
// evaluated first). `@` joins the texts of both sides; the others first convert a
// string and an integer to a common type (a numeric string to its number, else the
// integer to its text), then: integers compute in 32 bits, strings compare byte by
// byte or concatenate with `+`, an array on the left takes the right side's
// elements (or the right value itself) with `+`. Division and remainder by zero
// are errors.
OperationResult applyBinary(BinaryOperator op, Value left, Value right);

// Paths of indexes into values, for subscripts and the places of assignments.
// Reading: each index selects an element of an array, or, as the last index only,
// a character of a string (its code, 0 to 255). The result is a copy.
OperationResult readAt(const ScriptNode* base, std::span<const std::int32_t> path);

// Stores value (owned) at path below root; an empty path replaces root itself.
// A character receives the first character of a string, or an integer's low byte.
std::optional<RuntimeError> storeAt(NodePtr& root, std::span<const std::int32_t> path, NodePtr value);

// Raises or lowers the number at path below root by delta and stores it back as
// an integer (or as the character's new code); the result is the new value, when
// wanted.
OperationResult stepAt(NodePtr& root, std::span<const std::int32_t> path, std::int32_t delta, bool wantResult);

// Whether path below root leads to something that can be assigned.
std::optional<RuntimeError> checkAt(NodePtr& root, std::span<const std::int32_t> path);

}  // namespace zav
