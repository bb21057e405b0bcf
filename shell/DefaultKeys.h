#pragma once

namespace zav {

// A small set of key bindings that makes the editor usable before (or without)
// the start-up script's own: moving with the arrows, Home and End, typing with
// Space, Tab and Return (they arrive as keys, not as characters), deleting with
// Delete and Backspace, saving with Ctrl+S, undo and redo, tabs with Ctrl+Tab,
// closing with Ctrl+W. The start-up script binds over them.
void bindDefaultKeys();

}  // namespace zav
