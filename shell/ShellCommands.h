#pragma once

namespace zav {

// Registers the handlers of the built-in commands about windows and files that
// the main windows answer (createFrameWindow, closeFrameWindow, loadFile,
// switchToControl, getWindowCount, focusCommandBar, ...) and installs the closer of
// the pending close requests. Once, at start-up, before any script runs.
void registerShellCommands();

}  // namespace zav
