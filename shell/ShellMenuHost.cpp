#include "shell/ShellMenuHost.h"

#include "base/UserInterface.h"
#include "menu/IdCommandTable.h"
#include "menu/MenuDefinitions.h"
#include "shell/ControlRegistry.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowList.h"
#include "toolkit/NativeMenus.h"
#include "editwindow/EditControl.h"
#include "editwindow/ViewWindow.h"

namespace zav {

namespace {

// Sends a user request to the active main window and waits for it.
void requestActive(int kind, void* datum)
{
    userInterface().sendRequest([kind, datum] {
        if (MainWindow* window = mainWindows().active())
            sendUserRequest(*window, kind, datum);
    });
}

}  // namespace

void ShellMenuHost::rebuildMenuBar()
{
    requestActive(MainWindow::kRebuildMenuBar, nullptr);
}

void ShellMenuHost::setMenuItemChecked(int id, bool checked)
{
    MainWindow::MenuItemState state{id, checked};
    requestActive(MainWindow::kCheckMenuItem, &state);
}

void ShellMenuHost::setMenuItemEnabled(int id, bool enabled)
{
    MainWindow::MenuItemState state{id, enabled};
    requestActive(MainWindow::kEnableMenuItem, &state);
}

void ShellMenuHost::showPopupMenu(int windowObject, int x, int y)
{
    // Posted, not sent: the script that asked goes on, and the chosen command
    // queues behind it on the same control.
    userInterface().postRequest([windowObject, x, y] {
        if (const auto entry = controlRegistry().find(windowObject))
            showControlPopupMenu(*entry->control, {x, y});
    });
}

void showControlPopupMenu(EditControl& control, Point point)
{
    const std::unique_ptr<AMenu> menu = menuDefinitions().completePopupMenu();
    if (!menu)
        return;
    const int controlId = controlRegistry().find(control).value_or(ControlEntry{}).id;
    const std::optional<int> chosen = NativeMenus::popUp(control.viewWindow(), *menu, point);
    // The control may have closed while the menu was up.
    const auto entry = controlRegistry().find(controlId);
    if (!chosen || !entry || entry->control != &control)
        return;
    if (const std::optional<std::string> command = popupMenuCommands().command(*chosen))
        control.queueCommand(*command);
}

}  // namespace zav
