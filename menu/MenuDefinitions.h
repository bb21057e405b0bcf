#pragma once

#include "menu/AMenuEntry.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

namespace zav {

class IdCommandTable;

// The main menu and the pop-up menu as scripts describe them (with beginMainMenu,
// addMenu, addMenuItem, ...), and which of the two the adding commands fill.
// Both are menus named "MAINMENU" and "POPUPMENU" with id 101; each is complete
// once its script ended it. The window submenu is the main menu's submenu that the
// script function buildWindowMenu fills.
//
// Adding finds the submenu to add to by id (AMenu::find); an id that is missing or
// names an item or a separator adds nothing. Adding an item binds its id to its
// command in the id table of the menu being defined.
//
// Threads: scripts define the menus on command threads while windows read them;
// one mutex guards both, and windows get copies. No script runs under the lock.
class MenuDefinitions {
public:
    static constexpr int kRootId = 101;
    static constexpr int kWindowMenuId = 1000;  // the id that makes a window submenu

    MenuDefinitions(IdCommandTable& mainCommands, IdCommandTable& popupCommands);

    void beginMainMenu();
    void endMainMenu();
    void beginPopupMenu();
    void endPopupMenu();
    // Makes the adding commands fill the main menu; when id is kWindowMenuId that
    // submenu becomes the window submenu; removeItems empties it.
    void beginSubmenuUpdate(int id, bool removeItems);

    void addMenu(int atId, std::string_view label, int menuId);
    void addMenuItem(int atId, std::string_view label, std::string_view command, int menuId);
    void addMenuSeparator(int atId);

    // Store a main-menu entry's flag; false when no entry has that id.
    bool setChecked(int id, int checked);
    bool setEnabled(int id, int enabled);

    // A copy of the main menu, or nothing while no script has completed one.
    std::unique_ptr<AMenu> completeMainMenu() const;
    // Makes the built-in menu (File with Open, Save and Quit, and a Window submenu
    // that is the window submenu) the main menu, still incomplete.
    void useBuiltinMenu();
    // A copy of the pop-up menu when it is complete.
    std::unique_ptr<AMenu> completePopupMenu() const;

    // Sets every item's shortcut to the key text of the binding of its command, or
    // to none: in the whole main menu, or only in the window submenu.
    void refreshShortcuts();
    void refreshWindowMenuShortcuts();

private:
    enum class Mode { main, popup };

    AMenu& menuOfMode() { return mode_ == Mode::main ? *main_ : *popup_; }
    IdCommandTable& commandsOfMode() { return mode_ == Mode::main ? mainCommands_ : popupCommands_; }
    void refreshShortcuts(AMenu& menu);

    IdCommandTable& mainCommands_;
    IdCommandTable& popupCommands_;
    mutable std::mutex mutex_;
    std::unique_ptr<AMenu> main_;
    bool mainComplete_ = false;
    std::optional<int> windowMenu_;  // by id, so that removing entries never leaves it dangling
    std::unique_ptr<AMenu> popup_;
    bool popupComplete_ = false;
    Mode mode_ = Mode::main;
};

// The process's definitions, over the process's two id tables.
MenuDefinitions& menuDefinitions();

}  // namespace zav
