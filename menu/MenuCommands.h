#pragma once

namespace zav {

// Enters the handlers of the menu commands (beginMainMenu, addMenu, addMenuItem,
// addMenuSeparator, endMainMenu, beginPopupMenu, endPopupMenu, beginSubmenuUpdate,
// endSubmenuUpdate, checkMenuItem, enableMenuItem, updateMainMenu, popupMenu,
// getRecentFilesCount, getRecentFile) among the common commands; once per process.
// The requests to windows go to the menu host, and do nothing without one.
void registerMenuCommands();

}  // namespace zav
