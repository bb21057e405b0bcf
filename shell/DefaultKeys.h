#pragma once

namespace zav {

// A small set of key bindings that makes the editor usable before (or without)
// the start-up script's own: moving with the arrows, Home and End, typing with
// Space, Tab and Return (they arrive as keys, not as characters), deleting with
// Delete and Backspace, saving with Ctrl+S, undo and redo, a new scratch
// buffer with Ctrl+N, closing the tab with Ctrl+W and the window with Ctrl+Q.
// Ctrl+Tab is left unbound: the tabs turn with it by themselves. The start-up
// script binds over them.
void bindDefaultKeys();

}  // namespace zav
