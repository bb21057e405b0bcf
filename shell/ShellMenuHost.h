#pragma once

#include "menu/MenuHost.h"
#include "toolkit/Geometry.h"

namespace zav {

class EditControl;

// Carries the menu commands' requests to the windows: the active main window's
// menu bar (its user requests), and the pop-up menu of the edit control whose
// identifier (the control registry's, as getCurrentControlId answers it) a script
// passes to popupMenu. Any thread; the work runs on the user-interface thread.
class ShellMenuHost : public MenuHost {
public:
    void rebuildMenuBar() override;
    void setMenuItemChecked(int id, bool checked) override;
    void setMenuItemEnabled(int id, bool enabled) override;
    // Returns at once: the menu shows once the window thread gets to it.
    void showPopupMenu(int windowObject, int x, int y) override;
};

// Shows the complete pop-up menu at point of the control's view window (nothing
// while no script has completed one) and queues the chosen item's command on the
// control. User-interface thread.
void showControlPopupMenu(EditControl& control, Point point);

}  // namespace zav
