#pragma once

#include <string_view>

namespace zav {

class Window;

// Shows a message box of a type of base/UserInterface.h (or a raw style word: its
// low four bits choose the buttons, the next four the icon) over the owner's window
// (the active window when there is no owner) and answers the button pressed with the
// same numbers. User-interface thread only.
int showMessageBox(const Window* owner, std::string_view title, std::string_view text, int type);

}  // namespace zav
