#pragma once

#include <string_view>

namespace zav {

class ZCommandExecutor;

// The start-up script's file name; the user's copy is read in preference to the
// installed one.
inline constexpr std::string_view kStartupScriptName = "startup.z";

// The start-up script step, run once the built-in commands are entered: resets the
// error collector's count, notes string 49, compiles startup.z as a module (not
// listed), then runs "startZav();" and "setupToolbar();" against executor (the
// common commands). A script that cannot be opened is reported (string 50) and the
// two commands are not run; the result is then false.
bool startZav(ZCommandExecutor& executor);

}  // namespace zav
