#pragma once

namespace zav {

class Window;

// Access keys: Alt with the character after a '~' in a control's text. A button,
// check box or radio button with that key is clicked and focused; a label or group
// box hands the key to the control made right after it, which gets the focus (and
// is clicked when it is a button). The first matching control under the root (in
// the keyboard order's walk: visible windows, creation order) wins. Answers whether
// one was found. User-interface thread only.
bool triggerAccessKey(const Window& root, int character);

}  // namespace zav
