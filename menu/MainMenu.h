#pragma once

#include "menu/AMenuEntry.h"

#include <memory>
#include <string_view>

namespace zav {

// The steps around the main menu that run the scripts' menu hooks. They run the
// hooks synchronously (against the common commands) on the calling thread, the
// window thread; a hook the scripts do not define is skipped.

// A copy of the main menu. While no script has completed one, the built-in menu
// becomes the main menu first: its shortcuts are refreshed, the window menu is
// rebuilt and the menu is marked complete.
std::unique_ptr<AMenu> currentMainMenu();

// Runs "buildWindowMenu();" and refreshes the window submenu's shortcuts.
void rebuildWindowMenu();

// What follows opening a file in a tab, before the main windows rebuild their menu
// bars: the file is recorded as a recent file, "buildMainMenu();" runs, the window
// menu is rebuilt and the main menu's shortcuts are refreshed.
void updateMenusForOpenedFile(std::string_view fileName);

}  // namespace zav
