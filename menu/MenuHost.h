#pragma once

namespace zav {

// What the menu commands ask of the windows: the active main window's menu bar
// and an edit control's pop-up menu. The window layer installs one; without it (a
// batch run, the tests of the core) the requests do nothing. The calls come from
// the command threads; an implementation carries them to the window thread.
class MenuHost {
public:
    virtual ~MenuHost() = default;

    // Rebuild the active main window's menu bar from the current main menu.
    virtual void rebuildMenuBar() = 0;
    // Set the check mark or the enabled state of the menu bar's item with that id.
    virtual void setMenuItemChecked(int id, bool checked) = 0;
    virtual void setMenuItemEnabled(int id, bool enabled) = 0;
    // Show the pop-up menu on the edit control that gave scripts the handle
    // windowObject, at (x, y) of the control; an unknown handle does nothing.
    virtual void showPopupMenu(int windowObject, int x, int y) = 0;
};

// The installed host, or null.
MenuHost* menuHost();
// Installs a host (nullptr: none). The caller keeps ownership and removes it before
// destroying it.
void setMenuHost(MenuHost* host);

}  // namespace zav
