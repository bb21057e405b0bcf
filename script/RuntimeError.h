#pragma once

#include <string>
#include <string_view>

namespace zav {

// The texts of run-time errors: string-table numbers, and the evaluator's few
// fixed texts. Each takes one argument for its %s (empty when it has none).
namespace RuntimeMessage {
inline constexpr int kCaption = 35;                // caption of the error box
inline constexpr int kUnknownFunction = 37;        // the function's name
inline constexpr int kIndexOutOfRange = 38;
inline constexpr int kStringIndexNotLast = 39;     // a string subscripted before the last index
inline constexpr int kNotAnArrayAssigning = 40;
inline constexpr int kNotAnArrayReading = 41;
inline constexpr int kUnknownPlace = 42;           // the variable's name
inline constexpr int kNotAssignable = 43;
inline constexpr int kIntegerOperator = 44;        // kOperatorArgument
inline constexpr int kStringOperator = 45;         // kOperatorArgument
inline constexpr int kArrayOperator = 46;          // kOperatorArgument
inline constexpr int kArgumentCount = 47;          // the function's name
inline constexpr int kOperandTypes = 48;
inline constexpr int kArgumentType = 51;           // the command's name
inline constexpr int kNoPreviousDefinition = 57;   // the function's name

inline constexpr std::string_view kUnknownVariable = "Unknown variable %s!";
inline constexpr std::string_view kMissingRightOperand = "Missing right operand";
inline constexpr std::string_view kDivisionByZero = "Division by zero";
// A string or array grown by an operator past the limits of Operations.h.
inline constexpr std::string_view kValueTooLarge = "Value too large";
// Calls or expressions nested deeper than the thread's stack can hold.
inline constexpr std::string_view kNestingTooDeep = "Nesting too deep!";
// What the operator messages name instead of the operator.
inline constexpr std::string_view kOperatorArgument = "<<BINOP>>";
}  // namespace RuntimeMessage

// One run-time error: a text of the string table, or a fixed text when
// stringNumber is 0, and its argument.
struct RuntimeError {
    int stringNumber = 0;
    std::string_view fixedText;
    std::string argument;

    static RuntimeError numbered(int number, std::string argument = {}) { return {number, {}, std::move(argument)}; }
    static RuntimeError fixed(std::string_view text, std::string argument = {}) { return {0, text, std::move(argument)}; }

    // The message as the user sees it.
    std::string text() const;
};

}  // namespace zav
