// The main window's menus: the menu bar built from the current main menu, its
// check marks and enabled items, and what opening a file does to the menus.

#include "menu/IdCommandTable.h"
#include "menu/MainMenu.h"
#include "menu/MenuDefinitions.h"
#include "script/FunctionTable.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowList.h"
#include "toolkit/NativeMenus.h"
#include "editwindow/EditControl.h"

#include <QMenuBar>

namespace zav {

namespace {

// A rebuilt menu bar has lost its check marks: the scripts' setMenuChecks sets
// them again, on the active window's current control like every menu command.
void rebuildEveryMenuBar()
{
    for (MainWindow* window : mainWindows().windows()) {
        window->rebuildMenuBar();
        window->updateTitle();
    }
    MainWindow* active = mainWindows().active();
    EditControl* control = active ? active->currentControl() : nullptr;
    if (control && functionTable().lookUpFunction("setMenuChecks"))
        control->executeCommand("setMenuChecks();");
}

}  // namespace

void MainWindow::menusAfterOpening(std::string_view name)
{
    updateMenusForOpenedFile(name);
    rebuildEveryMenuBar();
}

// The window menu lists the open files of every main window, so every menu bar
// shows it anew.
void MainWindow::rebuildWindowMenu()
{
    zav::rebuildWindowMenu();
    rebuildEveryMenuBar();
}

void MainWindow::rebuildMenuBar()
{
    const std::unique_ptr<AMenu> menu = currentMainMenu();
    setMenuBar(NativeMenus::buildMenuBar(*menu, [this](int id) { menuChosen(id); }));
}

void MainWindow::menuChosen(int id)
{
    EditControl* control = currentControl();
    const std::optional<std::string> command = mainMenuCommands().command(id);
    if (control && command)
        control->queueCommand(*command);
}

void MainWindow::checkMenuItem(int id, bool checked)
{
    NativeMenus::setChecked(menuBar(), id, checked);
}

void MainWindow::enableMenuItem(int id, bool enabled)
{
    NativeMenus::setEnabled(menuBar(), id, enabled);
}

}  // namespace zav
