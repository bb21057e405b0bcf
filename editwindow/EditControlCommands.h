#pragma once

#include "script/ScriptNode.h"

#include <optional>

namespace zav {

class CommandCall;
class EditControl;

// The commands an edit control carries out itself: its id, switching between the
// text and the hex view, saving, paging and scrolling the window, the snapshot,
// the pop-up window, and the dialogs (a line to type, the about box, the open and
// save dialogs). They run on a command queue's thread; whatever needs a window
// is done on the user-interface thread while the command waits. Commands that
// need the main window (its tabs, the search and print dialogs) report that.
class EditControlCommands {
public:
    explicit EditControlCommands(EditControl& control) : control_(control) {}

    // The command's result, or nothing when the control leaves it to its view.
    std::optional<NodePtr> answer(CommandCall& call);

private:
    friend class EditControlCommandTable;

    NodePtr getCurrentControlId(CommandCall& call);
    NodePtr queryLineDialog(CommandCall& call);
    NodePtr window(CommandCall& call);
    NodePtr aboutDialog(CommandCall& call);
    NodePtr loadDialog(CommandCall& call);
    NodePtr saveDialog(CommandCall& call);
    NodePtr saveFile(CommandCall& call);
    NodePtr saveFileAs(CommandCall& call);
    NodePtr nextView(CommandCall& call);
    NodePtr setView(CommandCall& call);
    NodePtr queryView(CommandCall& call);
    NodePtr resetViewWin(CommandCall& call);
    NodePtr pageDown(CommandCall& call);
    NodePtr pageUp(CommandCall& call);
    NodePtr screenLineDown(CommandCall& call);
    NodePtr screenLineUp(CommandCall& call);
    NodePtr snapshot(CommandCall& call);
    NodePtr popupWindow(CommandCall& call);
    NodePtr regenerateSections(CommandCall& call);
    NodePtr needsMainWindow(CommandCall& call);

    // Shows the failure of a save; a save the user declined is no failure.
    void reportSaveError(int code) const;

    EditControl& control_;
};

}  // namespace zav
