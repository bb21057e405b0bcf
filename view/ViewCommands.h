#pragma once

#include "script/ScriptNode.h"

#include <optional>

namespace zav {

class CommandCall;
class View;

// The commands every view answers, for one call: it checks the arguments
// (reporting strings 47 and 51 through the call), runs the view's operation and
// makes the result. A view makes one per command it is handed.
class ViewCommands {
public:
    explicit ViewCommands(View& view) : view_(view) {}

    // The command's result (null: no value), or nothing when it is not one of these.
    std::optional<NodePtr> answer(CommandCall& call);

    // False, after reporting it, when the script still holds a read slot of the
    // view's buffer on this thread: an edit would wait for that slot for ever.
    static bool mayEdit(View& view, CommandCall& call);

private:
    friend class ViewCommandTable;

    NodePtr hook(CommandCall& call);
    NodePtr resetMark(CommandCall& call);
    NodePtr lineDown(CommandCall& call);
    NodePtr lineUp(CommandCall& call);
    NodePtr charRight(CommandCall& call);
    NodePtr charLeft(CommandCall& call);
    NodePtr toDocumentStart(CommandCall& call);
    NodePtr toDocumentEnd(CommandCall& call);
    NodePtr toLineStart(CommandCall& call);
    NodePtr toLineEnd(CommandCall& call);
    NodePtr deleteCharacter(CommandCall& call);
    NodePtr undo(CommandCall& call);
    NodePtr redo(CommandCall& call);
    NodePtr pushPos(CommandCall& call);
    NodePtr popPos(CommandCall& call);
    NodePtr copyBlockToClipboard(CommandCall& call);
    NodePtr cutBlockToClipboard(CommandCall& call);
    NodePtr pasteBlockFromClipboard(CommandCall& call);
    NodePtr getPosition(CommandCall& call);
    NodePtr getLine(CommandCall& call);
    NodePtr getLineStart(CommandCall& call);
    NodePtr getLineEnd(CommandCall& call);
    NodePtr readRequest(CommandCall& call);
    NodePtr readRelease(CommandCall& call);
    NodePtr startUndoBlock(CommandCall& call);
    NodePtr endUndoBlock(CommandCall& call);
    NodePtr beginMark(CommandCall& call);
    NodePtr endMark(CommandCall& call);
    NodePtr getCursorColumn(CommandCall& call);
    NodePtr getBlockStart(CommandCall& call);
    NodePtr getBlockEnd(CommandCall& call);
    NodePtr hasValidBlockMark(CommandCall& call);
    NodePtr toggleRelativePos(CommandCall& call);
    NodePtr keepBlock(CommandCall& call);
    NodePtr saveNumberedPos(CommandCall& call);
    NodePtr jumpToNumberedSavedPos(CommandCall& call);
    NodePtr setScreenUpdate(CommandCall& call);
    NodePtr getScreenUpdate(CommandCall& call);
    NodePtr deleteText(CommandCall& call);
    NodePtr jumpToPosition(CommandCall& call);
    NodePtr jumpToLine(CommandCall& call);
    NodePtr setCursorColumn(CommandCall& call);
    NodePtr setCursorColumnTmpDisVS(CommandCall& call);
    NodePtr rGetChar(CommandCall& call);
    NodePtr getChar(CommandCall& call);
    NodePtr insertString(CommandCall& call);
    NodePtr getTextLength(CommandCall& call);
    NodePtr getFilename(CommandCall& call);
    NodePtr getText(CommandCall& call);
    NodePtr rGetText(CommandCall& call);
    NodePtr savePos(CommandCall& call);
    NodePtr jumpToNextPos(CommandCall& call);
    NodePtr jumpToPrevPos(CommandCall& call);
    NodePtr clearSavedPositions(CommandCall& call);
    NodePtr hasSavedPositions(CommandCall& call);
    NodePtr deleteBlock(CommandCall& call);
    NodePtr highlightCurrentLine(CommandCall& call);
    NodePtr getEncoding(CommandCall& call);
    NodePtr convertBufferFromUnicode(CommandCall& call);
    NodePtr copyBlockToZClipboard(CommandCall& call);
    NodePtr pasteBlockFromZClipboard(CommandCall& call);

    bool mayEdit(CommandCall& call) { return mayEdit(view_, call); }
    // The reader argument when it is a read slot of this thread, else 51.
    std::optional<int> reader(CommandCall& call);

    View& view_;
};

}  // namespace zav
