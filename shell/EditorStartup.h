#pragma once

#include <string>
#include <vector>

namespace zav {

// The editor with its windows, once no running editor took the names over: finds
// its directories, loads the string table (without it: a warning and 1), the
// window geometry, the state file and the syntax definitions, enters the built-in
// commands, binds the default keys and runs the start-up script; then makes the
// first main window, opens each name (full paths, or "***" for a scratch buffer)
// in it, starts autosaving and runs until the last main window is gone. At the end
// win.prp, zav.prp and modules.z are written back (each in one step). Answers the
// process's exit status.
int runEditor(int argc, char** argv, const std::vector<std::string>& names);

}  // namespace zav
