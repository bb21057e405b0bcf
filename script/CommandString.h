#pragma once

#include <string_view>

namespace zav {

class ZCommandExecutor;

// Runs Z statements synchronously on the calling thread against an executor: the
// text is lexed and parsed as a command string (errors go to the process's error
// collector under the name "<internal>"), and whatever part of it parsed is
// evaluated with a new evaluator, which shows the first run-time error.
void executeCommandString(ZCommandExecutor& executor, std::string_view text);

}  // namespace zav
