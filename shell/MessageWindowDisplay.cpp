/*
 * Keeps message-window visibility as the setting together with the saved collapsed flag. On a
 * change, showMessageWindows records both and posts a relayout of every main window to the
 * user-interface thread.
 */
#include "shell/MessageWindowDisplay.h"

#include "base/UserInterface.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowList.h"
#include "shell/MainWindowState.h"
#include "state/EditorSettings.h"

namespace zav {

bool messageWindowsShown()
{
    return settings().messageWindowShown.load() != 0 && !mainWindowState().messagesCollapsed();
}

void showMessageWindows(bool show)
{
    if (show == messageWindowsShown())
        return;  // every error shows the window: most find it shown already
    settings().messageWindowShown.store(show ? 1 : 0);
    // The position is written back unchanged, so that showing the window again opens it at the
    // last open position.
    mainWindowState().setSplitter(mainWindowState().splitterPosition(), !show);
    userInterface().postRequest([show] {
        for (MainWindow* window : mainWindows().windows())
            window->messagesShown(show);
    });
}

}  // namespace zav
