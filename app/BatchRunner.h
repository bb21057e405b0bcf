#pragma once

namespace zav {

struct Options;

// `zav --batch`: the editor's core without any window. It starts as the editor
// does, minus the windows: the string table from the program directory, the
// settings' run-time defaults, win.prp and zav.prp from the per-user directory
// (read, never written), the built-in commands, and the standard-output collector
// for script errors and output. Then, with --startup, the start-up script step,
// and each --load (a module, as loadModule(FILE, 0)) and --exec (a command string
// run against the common commands) in the order given. With files, the modules
// load first; then each file (patterns expanded) is loaded as a tab loads it and
// every --exec string runs on it through a headless control, file after file.
// A file is written only when a script saves it. modules.z is written at the
// end when a module was recorded for later starts, as at the editor's exit.
//
// Message boxes go to standard error as "TITLE: TEXT", answered OK when OK is the
// only choice and cancel otherwise. The result is the exit status: 0 when no parse
// or run-time error was reported (and every load and the start-up script could be
// read, every file opened and every save succeeded), 1 otherwise, also when the
// string table cannot be loaded.
int runBatch(const Options& options);

}  // namespace zav
