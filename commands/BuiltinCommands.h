#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace zav {

// Which executor of the chain answers a built-in command.
enum class CommandOwner { common, view, asciiView, hexView, editControl, none };

// One command of the built-in command table: its name, its parameter names in
// order ("&" before a by-reference parameter), who answers it, and its built-in
// number.
//
// Numbering rule: the commands are numbered in the order of the table, from 1,
// leaving out 63, 64 and 65, so they run from 1 to 181. Scripts never see the
// numbers, but executors may dispatch on them: new commands go at the end, and the
// table is never reordered.
struct BuiltinCommand {
    std::string_view name;
    std::string_view parameters;
    CommandOwner owner;
    int number;
};

inline constexpr std::size_t kBuiltinCommandCount = 178;
inline constexpr int kHighestBuiltinNumber = 181;

// The whole table, in number order.
std::span<const BuiltinCommand> builtinCommands();

// The command with that name or number, or null.
const BuiltinCommand* findBuiltinCommand(std::string_view name);
const BuiltinCommand* findBuiltinCommand(int number);

// Enters every built-in command in the function table as a function without a body
// (no module), once per process; later calls do nothing.
void enterBuiltinCommands();

}  // namespace zav
