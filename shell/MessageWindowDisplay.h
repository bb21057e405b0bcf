#pragma once

#include "script/MessageWindow.h"

namespace zav {

// Whether the docked message windows are shown: the message-window-shown setting
// is on and the saved state does not say collapsed. Every main window follows the
// one state. Any thread.
bool messageWindowsShown();

// Shows the docked message window of every main window (at the splitter's last
// open position) or collapses it, and keeps that in the setting and in the saved
// state for the next run. Any thread: the windows are laid out again on the
// user-interface thread.
void showMessageWindows(bool show);

// The message collector's window (see ZErrorCollector): the docked message windows.
class MessageWindowDisplay final : public MessageWindow {
public:
    void display(bool show) override { showMessageWindows(show); }
    bool isDisplayed() const override { return messageWindowsShown(); }
};

}  // namespace zav
