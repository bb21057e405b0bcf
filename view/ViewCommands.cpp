/*
 * Carries out the script commands that every view answers. answer looks up the call's built-in
 * number in a table of member-function pointers, built once, and calls the matching handler on
 * this object. Most handlers read their arguments from the call and return null as soon as one is
 * missing. They then run the view's or buffer's operation and wrap the outcome as an integer or
 * string node. Handlers that change the text first pass mayEdit. The r-prefixed readers instead
 * take an explicit read slot, which reader checks against the buffer.
 */
#include "view/ViewCommands.h"

#include "buffer/BufferConversion.h"
#include "buffer/TextBuffer.h"
#include "commands/CommandCall.h"
#include "commands/CommandHandlers.h"
#include "script/Evaluator.h"
#include "view/View.h"
#include "view/ViewWindowHolder.h"

namespace zav {

namespace {

// The runtime-error code that mayEdit reports, together with the command's name, when it refuses
// an edit.
constexpr int kStillReading = 256;

// Every numeric result below is made here, so scripts see all of them as 32-bit integers.
NodePtr integer(std::int32_t value)
{
    return ScriptNode::makeInteger(value, true);
}

// Booleans reach scripts as the integers 1 and 0.
NodePtr flag(bool value)
{
    return integer(value ? 1 : 0);
}

NodePtr string(std::string text)
{
    return ScriptNode::makeString(std::move(text), true);
}

// A byte as scripts see it: signed, so 128 ... 255 come back negative.
NodePtr signedByte(char byte)
{
    // For example, byte 0xE9 (233) comes back as 233 - 256 = -23.
    return integer(static_cast<signed char>(byte));
}

}  // namespace

// A friend of ViewCommands, so the table can name its private handlers. The four notification
// names all share hook.
class ViewCommandTable {
public:
    static const CommandHandlers<ViewCommands>& table()
    {
        using C = ViewCommands;
        // Each entry pairs a command name with the handler that answers it. Listing a name twice
        // or leaving it out changes which calls answer can serve.
        static const CommandHandlers<ViewCommands> handlers{
            {"textModified", &C::hook},
            {"undoAvailable", &C::hook},
            {"redoAvailable", &C::hook},
            {"blockMarked", &C::hook},
            {"resetMark", &C::resetMark},
            {"lineDown", &C::lineDown},
            {"lineUp", &C::lineUp},
            {"charRight", &C::charRight},
            {"charLeft", &C::charLeft},
            {"toDocumentStart", &C::toDocumentStart},
            {"toDocumentEnd", &C::toDocumentEnd},
            {"toLineStart", &C::toLineStart},
            {"toLineEnd", &C::toLineEnd},
            {"deleteCharacter", &C::deleteCharacter},
            {"undo", &C::undo},
            {"redo", &C::redo},
            {"pushPos", &C::pushPos},
            {"popPos", &C::popPos},
            {"copyBlockToClipboard", &C::copyBlockToClipboard},
            {"cutBlockToClipboard", &C::cutBlockToClipboard},
            {"pasteBlockFromClipboard", &C::pasteBlockFromClipboard},
            {"getPosition", &C::getPosition},
            {"getLine", &C::getLine},
            {"getLineStart", &C::getLineStart},
            {"getLineEnd", &C::getLineEnd},
            {"readRequest", &C::readRequest},
            {"readRelease", &C::readRelease},
            {"startUndoBlock", &C::startUndoBlock},
            {"endUndoBlock", &C::endUndoBlock},
            {"beginMark", &C::beginMark},
            {"endMark", &C::endMark},
            {"getCursorColumn", &C::getCursorColumn},
            {"getBlockStart", &C::getBlockStart},
            {"getBlockEnd", &C::getBlockEnd},
            {"hasValidBlockMark", &C::hasValidBlockMark},
            {"toggleRelativePos", &C::toggleRelativePos},
            {"keepBlock", &C::keepBlock},
            {"saveNumberedPos", &C::saveNumberedPos},
            {"jumpToNumberedSavedPos", &C::jumpToNumberedSavedPos},
            {"setScreenUpdate", &C::setScreenUpdate},
            {"getScreenUpdate", &C::getScreenUpdate},
            {"deleteText", &C::deleteText},
            {"jumpToPosition", &C::jumpToPosition},
            {"jumpToLine", &C::jumpToLine},
            {"setCursorColumn", &C::setCursorColumn},
            {"setCursorColumnTmpDisVS", &C::setCursorColumnTmpDisVS},
            {"rGetChar", &C::rGetChar},
            {"getChar", &C::getChar},
            {"insertString", &C::insertString},
            {"getTextLength", &C::getTextLength},
            {"getFilename", &C::getFilename},
            {"getText", &C::getText},
            {"rGetText", &C::rGetText},
            {"savePos", &C::savePos},
            {"jumpToNextPos", &C::jumpToNextPos},
            {"jumpToPrevPos", &C::jumpToPrevPos},
            {"clearSavedPositions", &C::clearSavedPositions},
            {"hasSavedPositions", &C::hasSavedPositions},
            {"deleteBlock", &C::deleteBlock},
            {"highlightCurrentLine", &C::highlightCurrentLine},
            {"getEncoding", &C::getEncoding},
            {"convertBufferFromUnicode", &C::convertBufferFromUnicode},
            {"copyBlockToZClipboard", &C::copyBlockToZClipboard},
            {"pasteBlockFromZClipboard", &C::pasteBlockFromZClipboard},
        };
        return handlers;
    }
};

// nullopt means "not a view command", which lets the caller try its other handlers. A found
// handler that returns null gives an optional holding null, which is a different outcome.
std::optional<NodePtr> ViewCommands::answer(CommandCall& call)
{
    const auto handler = ViewCommandTable::table().find(call.number());
    if (!handler)
        return std::nullopt;
    // Calls through a pointer-to-member on this object, so the handler acts on view_.
    return (this->*handler)(call);
}

// This overload is static and takes the view, so it can be called without a ViewCommands object.
// The member overload passes view_.
bool ViewCommands::mayEdit(View& view, CommandCall& call)
{
    if (!view.scriptHoldsReadSlot())
        return true;
    // After the report, callers skip the edit and return null, so the script gets no value rather
    // than a failure flag.
    call.evaluator().reportRuntimeError(kStillReading, call.name());
    return false;
}

// Returns nullopt when the reader argument is missing. It also returns nullopt, after reporting a
// wrong type, when the buffer does not hold that slot.
std::optional<int> ViewCommands::reader(CommandCall& call)
{
    const std::optional<std::int32_t> slot = call.integer("reader");
    if (!slot)
        return std::nullopt;
    // The slot number has to be one the buffer currently holds. Any other integer is rejected
    // before it is used to read text.
    if (!view_.getBuffer().holdsSlot(*slot)) {
        call.reportWrongType();
        return std::nullopt;
    }
    return *slot;
}

// The notification hooks: nothing unless a module defines a function of the name.
NodePtr ViewCommands::hook(CommandCall&)
{
    return nullptr;
}

NodePtr ViewCommands::resetMark(CommandCall&)
{
    view_.resetMark();
    return nullptr;
}

NodePtr ViewCommands::lineDown(CommandCall&)
{
    // The movement handlers pass the view's boolean result through as 1 or 0.
    return flag(view_.lineDown());
}

NodePtr ViewCommands::lineUp(CommandCall&)
{
    return flag(view_.lineUp());
}

NodePtr ViewCommands::charRight(CommandCall&)
{
    return flag(view_.charRight());
}

NodePtr ViewCommands::charLeft(CommandCall&)
{
    return flag(view_.charLeft());
}

NodePtr ViewCommands::toDocumentStart(CommandCall&)
{
    return flag(view_.toDocumentStart());
}

NodePtr ViewCommands::toDocumentEnd(CommandCall&)
{
    return flag(view_.toDocumentEnd());
}

NodePtr ViewCommands::toLineStart(CommandCall&)
{
    view_.toLineStart();
    return nullptr;
}

NodePtr ViewCommands::toLineEnd(CommandCall&)
{
    view_.toLineEnd();
    return nullptr;
}

NodePtr ViewCommands::deleteCharacter(CommandCall& call)
{
    // A refused delete returns null just as a successful one does: scripts cannot tell the two
    // apart from the result.
    if (mayEdit(call))
        view_.deleteCharacter();
    return nullptr;
}

NodePtr ViewCommands::undo(CommandCall& call)
{
    // On refusal, undo and redo return null rather than a 0 flag, so a script sees no value at
    // all.
    if (!mayEdit(call))
        return nullptr;
    return flag(view_.undo());
}

NodePtr ViewCommands::redo(CommandCall& call)
{
    if (!mayEdit(call))
        return nullptr;
    return flag(view_.redo());
}

NodePtr ViewCommands::pushPos(CommandCall& call)
{
    // Any nonzero value counts as true. A missing argument leaves the position stack untouched.
    if (const std::optional<std::int32_t> visible = call.integer("visible"))
        view_.pushPos(*visible != 0);
    return nullptr;
}

NodePtr ViewCommands::popPos(CommandCall&)
{
    // popPos is always called with true. No script argument chooses this value.
    view_.popPos(true);
    return nullptr;
}

NodePtr ViewCommands::copyBlockToClipboard(CommandCall&)
{
    // Copying is not gated by mayEdit. Cut and paste change the text, so they are gated.
    view_.copyBlockToClipboard();
    return nullptr;
}

NodePtr ViewCommands::cutBlockToClipboard(CommandCall& call)
{
    if (mayEdit(call))
        view_.cutBlockToClipboard();
    return nullptr;
}

NodePtr ViewCommands::pasteBlockFromClipboard(CommandCall& call)
{
    if (!mayEdit(call))
        return nullptr;
    return flag(view_.pasteBlockFromClipboard());
}

NodePtr ViewCommands::getPosition(CommandCall&)
{
    return integer(view_.getPosition());
}

NodePtr ViewCommands::getLine(CommandCall&)
{
    return integer(view_.getLine());
}

NodePtr ViewCommands::getLineStart(CommandCall&)
{
    return integer(view_.getLineStart());
}

NodePtr ViewCommands::getLineEnd(CommandCall&)
{
    return integer(view_.getLineEnd());
}

NodePtr ViewCommands::readRequest(CommandCall&)
{
    // Hands the slot number to the script. rGetChar and rGetText accept it as their reader
    // argument only while the buffer still holds it.
    return integer(view_.scriptReadRequest());
}

NodePtr ViewCommands::readRelease(CommandCall&)
{
    view_.scriptReadRelease();
    return nullptr;
}

NodePtr ViewCommands::startUndoBlock(CommandCall& call)
{
    // Opening and closing undo blocks are gated like edits. A refused start therefore opens no
    // block for a later end to close.
    if (mayEdit(call))
        view_.getBuffer().startUndoBlock();
    return nullptr;
}

NodePtr ViewCommands::endUndoBlock(CommandCall& call)
{
    if (mayEdit(call))
        view_.getBuffer().endUndoBlock();
    return nullptr;
}

NodePtr ViewCommands::beginMark(CommandCall&)
{
    view_.modifierState(0);
    view_.beginMark();
    return nullptr;
}

NodePtr ViewCommands::endMark(CommandCall&)
{
    view_.endMark();
    return nullptr;
}

NodePtr ViewCommands::getCursorColumn(CommandCall&)
{
    return integer(view_.getCursorColumn());
}

NodePtr ViewCommands::getBlockStart(CommandCall&)
{
    return integer(view_.getBlockStart());
}

NodePtr ViewCommands::getBlockEnd(CommandCall&)
{
    return integer(view_.getBlockEnd());
}

NodePtr ViewCommands::hasValidBlockMark(CommandCall&)
{
    return flag(view_.hasValidBlockMark());
}

NodePtr ViewCommands::toggleRelativePos(CommandCall&)
{
    view_.toggleRelativePos();
    return nullptr;
}

NodePtr ViewCommands::keepBlock(CommandCall& call)
{
    if (const std::optional<std::int32_t> keep = call.integer("keep"))
        view_.keepBlock(*keep != 0);
    return nullptr;
}

NodePtr ViewCommands::saveNumberedPos(CommandCall& call)
{
    if (const std::optional<std::int32_t> number = call.integer("markNum"))
        view_.saveNumberedPos(*number);
    return nullptr;
}

NodePtr ViewCommands::jumpToNumberedSavedPos(CommandCall& call)
{
    if (const std::optional<std::int32_t> number = call.integer("markNum"))
        view_.jumpToNumberedSavedPos(*number);
    return nullptr;
}

NodePtr ViewCommands::setScreenUpdate(CommandCall& call)
{
    const std::optional<std::int32_t> active = call.integer("active");
    // Without a holder the request is dropped. getScreenUpdate then reports 0.
    if (active && view_.holder())
        view_.holder()->setScreenUpdate(*active != 0);
    return nullptr;
}

NodePtr ViewCommands::getScreenUpdate(CommandCall&)
{
    return integer(view_.holder() ? view_.holder()->getScreenUpdate() : 0);
}

NodePtr ViewCommands::deleteText(CommandCall& call)
{
    const std::optional<std::int32_t> position = call.integer("position");
    // size is read only when position is present, so arguments after the first missing one are
    // never read. mayEdit runs last, only once both arguments are in hand.
    const std::optional<std::int32_t> size = position ? call.integer("size") : std::nullopt;
    if (size && mayEdit(call))
        view_.deleteText(*position, *size);
    return nullptr;
}

NodePtr ViewCommands::jumpToPosition(CommandCall& call)
{
    const std::optional<std::int32_t> position = call.integer("position");
    if (!position)
        return nullptr;
    // A missing position returns null. Otherwise the view's result comes back as a 1/0 flag.
    return flag(view_.jumpToPosition(*position));
}

NodePtr ViewCommands::jumpToLine(CommandCall& call)
{
    const std::optional<std::int32_t> line = call.integer("line");
    if (!line)
        return nullptr;
    return flag(view_.jumpToLine(*line));
}

NodePtr ViewCommands::setCursorColumn(CommandCall& call)
{
    if (const std::optional<std::int32_t> column = call.integer("column"))
        view_.setCursorColumn(*column);
    return nullptr;
}

NodePtr ViewCommands::setCursorColumnTmpDisVS(CommandCall& call)
{
    // The second argument is always true from scripts.
    if (const std::optional<std::int32_t> column = call.integer("column"))
        view_.setCursorColumnTmpDisVS(*column, true);
    return nullptr;
}

NodePtr ViewCommands::rGetChar(CommandCall& call)
{
    const std::optional<int> slot = reader(call);
    // Each argument is read only if the one before it succeeded, so reading stops at the first
    // failure.
    const std::optional<std::int32_t> position = slot ? call.integer("position") : std::nullopt;
    if (!position)
        return nullptr;
    // Reads through the script's own slot, not the view's, and returns the byte signed.
    return signedByte(view_.getBuffer().charAt(*slot, *position));
}

NodePtr ViewCommands::getChar(CommandCall& call)
{
    const std::optional<std::int32_t> position = call.integer("position");
    if (!position)
        return nullptr;
    return signedByte(view_.getChar(*position));
}

NodePtr ViewCommands::insertString(CommandCall& call)
{
    const ScriptNode* value = call.value("string");
    if (!value)
        return nullptr;
    // The type is checked before mayEdit, so a wrong type is reported even while editing would be
    // refused.
    if (!value->is(NodeKind::String) && !value->is(NodeKind::Integer)) {
        call.reportWrongType();
        return nullptr;
    }
    if (mayEdit(call))
        view_.insertString(value->is(NodeKind::String) ? value->text() : std::to_string(value->value()));
    return nullptr;
}

NodePtr ViewCommands::getTextLength(CommandCall&)
{
    return integer(view_.getBuffer().size());
}

NodePtr ViewCommands::getFilename(CommandCall&)
{
    return string(view_.getBuffer().name());
}

NodePtr ViewCommands::getText(CommandCall& call)
{
    const std::optional<std::int32_t> position = call.integer("position");
    const std::optional<std::int32_t> size = position ? call.integer("size") : std::nullopt;
    if (!size)
        return nullptr;
    return string(view_.getText(*position, *size));
}

NodePtr ViewCommands::rGetText(CommandCall& call)
{
    const std::optional<int> slot = reader(call);
    const std::optional<std::int32_t> position = slot ? call.integer("position") : std::nullopt;
    const std::optional<std::int32_t> size = position ? call.integer("size") : std::nullopt;
    if (!size)
        return nullptr;
    // Same argument chain as rGetChar, with size read only after position. The slot goes to
    // getText as its last argument.
    return string(view_.getText(*position, *size, *slot));
}

NodePtr ViewCommands::savePos(CommandCall&)
{
    view_.savePos();
    return nullptr;
}

NodePtr ViewCommands::jumpToNextPos(CommandCall&)
{
    view_.jumpToNextPos();
    return nullptr;
}

NodePtr ViewCommands::jumpToPrevPos(CommandCall&)
{
    view_.jumpToPrevPos();
    return nullptr;
}

NodePtr ViewCommands::clearSavedPositions(CommandCall&)
{
    view_.clearSavedPositions();
    return nullptr;
}

NodePtr ViewCommands::hasSavedPositions(CommandCall&)
{
    return integer(view_.hasSavedPositions());
}

NodePtr ViewCommands::deleteBlock(CommandCall& call)
{
    if (mayEdit(call))
        view_.deleteBlock();
    return nullptr;
}

NodePtr ViewCommands::highlightCurrentLine(CommandCall&)
{
    // Highlights from the start of the line to the cursor, not the whole line. For example, a line
    // starting at 50 with the cursor at 57 highlights 50 to 57.
    view_.setHighlight(view_.getLineStart(), view_.getPosition());
    return nullptr;
}

NodePtr ViewCommands::getEncoding(CommandCall&)
{
    return integer(view_.getBuffer().encoding());
}

NodePtr ViewCommands::convertBufferFromUnicode(CommandCall& call)
{
    const std::optional<std::int32_t> encoding = call.integer("encoding");
    // A missing encoding or a refused edit stops before anything is cleared.
    if (!encoding || !mayEdit(call))
        return nullptr;
    // Saved positions, the mark and the cursor are dropped or moved to 0 before the conversion, so
    // none of them refers to a place in the text as it was before.
    view_.clearSavedPositions();
    view_.resetMark();
    view_.jumpToPosition(0);
    convertFromUnicode(view_.getBuffer(), *encoding);
    // After the buffer is rewritten, the view resyncs first and the holder then lays out and
    // repaints everything.
    view_.resync();
    if (view_.holder())
        view_.holder()->refresh(false);
    return nullptr;
}

NodePtr ViewCommands::copyBlockToZClipboard(CommandCall&)
{
    view_.copyBlockToZClipboard();
    return nullptr;
}

NodePtr ViewCommands::pasteBlockFromZClipboard(CommandCall& call)
{
    // Pasting from this clipboard is gated like the other paste. The copy above is not.
    if (!mayEdit(call))
        return nullptr;
    return flag(view_.pasteBlockFromZClipboard());
}

}  // namespace zav
