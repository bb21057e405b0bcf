/*
 * Implements the state every view shares: the cursor with its line and column, the block between
 * blockBegin_ and blockEnd_ (-1 when none), saved and numbered positions, a position stack, a
 * marked range and a highlight. Public methods take the view lock, often after a buffer read or
 * write slot; buffer edits run with the lock released and return as notifications, in which
 * keepPositionsOnInsert and keepPositionsOnDelete shift or drop the kept positions. Changes reach
 * the window through the holder as repaints and script hooks such as blockMarked( 1 ). execute
 * tries answer, then registered view commands, then the next executor.
 */
#include "view/View.h"

#include "base/UserInterface.h"
#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "commands/CommandCall.h"
#include "commands/ZClipboard.h"
#include "commands/ZCommonCommands.h"
#include "state/EditorSettings.h"
#include "state/StringTable.h"
#include "view/ViewCommandRegistry.h"
#include "view/ViewCommands.h"
#include "view/ViewWindowHolder.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

namespace zav {

namespace {

// String-table numbers for lookupString and formatString.
constexpr int kStackCaption = 35;
constexpr int kStackEmpty = 58;
constexpr int kUnicodeCaption = 238;
constexpr int kPastedAsQuestionMarks = 262;

bool marginInfoShown()
{
    return settings().showLeftMarginInfo.load() != 0;
}

}  // namespace

View::View(ViewWindowHolder* holder, TextBuffer& buffer, InfoBar* infoBar)
    : buffer_(buffer), holder_(holder), infoBar_(infoBar), next_(&commonCommands())
{
    // -1 marks a numbered position as unset.
    numbered_.fill(-1);
}

void View::attach()
{
    // Called by derived constructors; counts lines by newlines, which HexView then replaces with
    // its byte count.
    lineCount_ = buffer_.newlineCount() + 1;
    buffer_.addViewObserver(this);
    buffer_.undoHistory().addObserver(this);
}

View::~View()
{
    detach();
}

void View::detach()
{
    // A script that ended without readRelease would keep every writer out.
    for (const int slot : scriptSlots_) {
        if (buffer_.holdsSlot(slot))
            buffer_.readRelease(slot);
    }
    scriptSlots_.clear();
    // Waits for a notification in progress: the lists are told under their mutex.
    buffer_.removeViewObserver(this);
    buffer_.undoHistory().removeObserver(this);
}

// --- Observer ---------------------------------------------------------------------

void View::modifiedChanged(bool modified)
{
    if (holder_)
        holder_->viewModifiedChanged(modified);
}

void View::nameChanged()
{
    if (holder_)
        holder_->viewNameChanged();
}

// The history may tell from inside another writer's edit, holding its own
// mutex: the modified flag (which takes the write lock) is cleared afterwards
// by the view that ran the undo or redo.
void View::undoStateChanged(bool canUndo, bool unmodified)
{
    // Only records that the saved text was reached; View::undo and View::redo clear the modified
    // flag once the history call has returned.
    if (unmodified)
        backAtSavedText_.store(true);
    // The hook runs only for the current view of an active holder.
    if (holder_ && holder_->isActive() && holder_->currentView() == this)
        runOnHolder(canUndo ? "undoAvailable( 1 );" : "undoAvailable( 0 );");
}

void View::redoStateChanged(bool canRedo, bool atSavedPoint)
{
    if (atSavedPoint)
        backAtSavedText_.store(true);
    if (holder_ && holder_->isActive() && holder_->currentView() == this)
        runOnHolder(canRedo ? "redoAvailable( 1 );" : "redoAvailable( 0 );");
}

// --- Saved positions --------------------------------------------------------------

void View::savePos()
{
    ReadAccess access(buffer_);
    const Lock guard = lock();
    // A toggle that keeps saved_ sorted without duplicates: {5, 20} with the cursor at 12 becomes
    // {5, 12, 20}, and saving at 12 again gives {5, 20}.
    const auto at = std::lower_bound(saved_.begin(), saved_.end(), cursor_);
    if (at != saved_.end() && *at == cursor_)
        saved_.erase(at);
    else
        saved_.insert(at, cursor_);
    // The cursor's spot is repainted only when left-margin info is shown.
    if (marginInfoShown())
        repaintRange(access.slot(), cursor_, cursor_);
}

void View::clearSavedPositions()
{
    const Lock guard = lock();
    saved_.clear();
    if (holder_)
        holder_->refresh(false);
}

void View::jumpToNextPos()
{
    ReadAccess access(buffer_);
    const Lock guard = lock();
    if (saved_.empty())
        return;
    // Wraps around: with {5, 12, 20} the cursor goes from 7 to 12, and from 20 to 5.
    const auto next = std::upper_bound(saved_.begin(), saved_.end(), cursor_);
    setCursor(access.slot(), next == saved_.end() ? saved_.front() : *next);
    highlightCursorLine();
}

void View::jumpToPrevPos()
{
    ReadAccess access(buffer_);
    const Lock guard = lock();
    if (saved_.empty())
        return;
    const auto before = std::lower_bound(saved_.begin(), saved_.end(), cursor_);
    // The last position strictly before the cursor, wrapping to the last one: from 5 it goes to
    // 20.
    setCursor(access.slot(), before == saved_.begin() ? saved_.back() : *(before - 1));
    highlightCursorLine();
}

int View::hasSavedPositions() const
{
    const Lock guard = lock();
    // The count, not a flag.
    return static_cast<int>(saved_.size());
}

std::vector<Position> View::savedPositions() const
{
    const Lock guard = lock();
    return saved_;
}

void View::saveNumberedPos(int number)
{
    // Numbers outside 0 to kNumberedPositions - 1 are ignored, as in the other numbered methods.
    if (number < 0 || number >= kNumberedPositions)
        return;
    ReadAccess access(buffer_);
    const Lock guard = lock();
    const Position old = numbered_[static_cast<std::size_t>(number)];
    numbered_[static_cast<std::size_t>(number)] = cursor_;
    // Both the old and the new spot are repainted, so the old mark leaves the margin.
    if (marginInfoShown()) {
        if (old >= 0)
            repaintRange(access.slot(), old, old);
        repaintRange(access.slot(), cursor_, cursor_);
    }
}

void View::jumpToNumberedSavedPos(int number)
{
    if (number < 0 || number >= kNumberedPositions)
        return;
    ReadAccess access(buffer_);
    const Lock guard = lock();
    // An unset position (-1) leaves the cursor in place, but the cursor line is highlighted either
    // way.
    if (const Position target = numbered_[static_cast<std::size_t>(number)]; target >= 0)
        setCursor(access.slot(), target);
    highlightCursorLine();
}

Position View::numberedPos(int number) const
{
    if (number < 0 || number >= kNumberedPositions)
        return -1;
    const Lock guard = lock();
    return numbered_[static_cast<std::size_t>(number)];
}

void View::pushPos(bool visible)
{
    ReadAccess access(buffer_);
    const Lock guard = lock();
    // Invisible entries, such as beginMark's anchors, cause no margin repaint.
    stack_.push_back({cursor_, column_, line_, visible});
    if (visible && marginInfoShown())
        repaintRange(access.slot(), cursor_, cursor_);
}

bool View::popPos(bool restore)
{
    {
        ReadAccess access(buffer_);
        const Lock guard = lock();
        if (!stack_.empty()) {
            const StackEntry entry = stack_.back();
            stack_.pop_back();
            if (entry.visible && marginInfoShown())
                repaintRange(access.slot(), entry.position, entry.position);
            // With restore false the top entry is only dropped.
            if (restore)
                restoreEntry(access.slot(), entry);
            if (entry.visible)
                highlightCursorLine();
            return true;
        }
    }
    // Outside every lock: the box may wait for the user.
    userInterface().showMessage(lookupString(kStackCaption), lookupString(kStackEmpty), MessageBox::kWarning);
    return false;
}

std::vector<View::StackEntry> View::positionStack() const
{
    const Lock guard = lock();
    return stack_;
}

void View::restoreEntry(int slot, const StackEntry& entry)
{
    // Only the position is used here, not the entry's line or column.
    setCursor(slot, entry.position);
}

// --- Cursor -------------------------------------------------------------------------

bool View::jumpToPosition(Position p)
{
    ReadAccess access(buffer_);
    return setCursor(access.slot(), p);
}

bool View::toDocumentStart()
{
    return jumpToPosition(0);
}

bool View::toDocumentEnd()
{
    ReadAccess access(buffer_);
    return setCursor(access.slot(), buffer_.size());
}

void View::setCursorColumnTmpDisVS(Position column, bool disable)
{
    (void)disable;
    setCursorColumn(column);
}

Position View::getPosition() const
{
    const Lock guard = lock();
    return cursor_;
}

Position View::getLine() const
{
    const Lock guard = lock();
    return line_;
}

Position View::getCursorColumn() const
{
    const Lock guard = lock();
    return column_;
}

Position View::lineCount() const
{
    const Lock guard = lock();
    return lineCount_;
}

bool View::isAtEnd(Position p) const
{
    // No lock: only the buffer size is compared.
    return p >= buffer_.size();
}

void View::rememberCursor()
{
    const Lock guard = lock();
    rememberedCursor_ = cursor_;
    rememberedColumn_ = column_;
}

bool View::cursorChanged()
{
    const Lock guard = lock();
    // The base view reports only the changed_ flag, clearing it; HexView also compares the
    // remembered cursor.
    return std::exchange(changed_, false);
}

// --- Block ----------------------------------------------------------------------------

Position View::getBlockStart() const
{
    const Lock guard = lock();
    return blockBegin_;
}

Position View::getBlockEnd() const
{
    const Lock guard = lock();
    return blockEnd_;
}

bool View::hasValidBlockMark() const
{
    const Lock guard = lock();
    // A block with equal ends is a collapsed mark, not a valid block.
    return blockBegin_ != -1 && blockBegin_ < blockEnd_;
}

void View::resetMark()
{
    ReadAccess access(buffer_);
    const Lock guard = lock();
    const bool wasMarked = hasValidBlockMark();
    if (blockBegin_ != -1)
        repaintRange(access.slot(), blockBegin_, blockEnd_);
    blockBegin_ = blockEnd_ = -1;
    notifyBlockMarked(wasMarked);
}

void View::beginMark()
{
    const Lock guard = lock();
    // Marking nests; the invisible stack entry is the anchor endMark reads.
    ++markingDepth_;
    pushPos(false);
}

bool View::isMarking() const
{
    const Lock guard = lock();
    return markingDepth_ > 0;
}

int View::markingDepth() const
{
    const Lock guard = lock();
    return markingDepth_;
}

void View::setMarking(bool off)
{
    const Lock guard = lock();
    // off true ends marking (depth 0); false sets depth 1.
    markingDepth_ = off ? 0 : 1;
}

void View::keepBlock(bool keep)
{
    // Keeping the block sets depth 1, which stops blockDueForReplacement from letting typing
    // replace it.
    setMarking(!keep);
}

bool View::blockDueForReplacement() const
{
    // No lock here; callers hold it. Without persistent blocks, a non-empty block is replaced by
    // typing or pasting unless marking is in progress.
    return settings().persistentblocks.load() == 0 && blockBegin_ != -1 && blockBegin_ < blockEnd_ &&
           markingDepth_ == 0;
}

void View::notifyBlockMarked(bool wasMarked)
{
    const bool marked = blockBegin_ != -1 && blockBegin_ < blockEnd_;
    // The hook runs only when validity flips, not on every block change.
    if (marked != wasMarked)
        runOnHolder(marked ? "blockMarked( 1 );" : "blockMarked( 0 );");
}

// --- Marked range and highlight ------------------------------------------------------------

void View::setMarkedRange(Position from, Position to)
{
    ReadAccess access(buffer_);
    const Lock guard = lock();
    const Position oldStart = markedStart_;
    const Position oldEnd = markedEnd_;
    const Position oldBegin = blockBegin_;
    const Position oldBlockEnd = blockEnd_;
    const bool wasMarked = hasValidBlockMark();
    markedStart_ = from;
    markedEnd_ = to;
    // Without persistent blocks the block follows the marked range and is settled like the other
    // kept positions; with them the block stays.
    if (settings().persistentblocks.load() == 0) {
        blockBegin_ = from;
        blockEnd_ = to;
        settleKeptPositions(access.slot());
    }
    if (oldStart != -1)
        repaintRange(access.slot(), oldStart, oldEnd);
    const bool blockMoved = oldBegin != blockBegin_ || oldBlockEnd != blockEnd_;
    // The old block is repainted on its own only when it moved and neither of its ends matches the
    // old marked range's.
    if (oldBegin != -1 && blockMoved && oldBegin != oldStart && oldBlockEnd != oldEnd)
        repaintRange(access.slot(), oldBegin, oldBlockEnd);
    repaintRange(access.slot(), from, to);
    notifyBlockMarked(wasMarked);
}

void View::clearMarkedRange()
{
    const Lock guard = lock();
    if (markedStart_ == -1)
        return;
    repaintRange(-1, markedStart_, markedEnd_);
    markedStart_ = markedEnd_ = -1;
}

Position View::markedRangeStart() const
{
    const Lock guard = lock();
    return markedStart_;
}

Position View::markedRangeEnd() const
{
    const Lock guard = lock();
    return markedEnd_;
}

void View::setHighlight(Position position, Position value)
{
    const Lock guard = lock();
    if (highlightPosition_ != -1)
        repaintRange(-1, highlightPosition_, highlightPosition_);
    highlightPosition_ = position;
    highlightValue_ = value;
    repaintRange(-1, position, position);
}

void View::clearHighlight()
{
    const Lock guard = lock();
    if (highlightPosition_ == -1)
        return;
    repaintRange(-1, highlightPosition_, highlightPosition_);
    highlightPosition_ = highlightValue_ = -1;
}

Position View::highlightPosition() const
{
    const Lock guard = lock();
    return highlightPosition_;
}

Position View::highlightValue() const
{
    const Lock guard = lock();
    return highlightValue_;
}

void View::highlightCursorLine()
{
    // The highlight sits on the cursor line's start, with the cursor as its value.
    setHighlight(getLineStart(), cursor_);
}

// --- Relative display ------------------------------------------------------------------------

void View::toggleRelativePos()
{
    const Lock guard = lock();
    relative_ = !relative_;
    // Every toggle resets the origin to the cursor, also when switching off.
    relativeOrigin_ = cursor_;
    changed_ = true;
}

bool View::relativeDisplay() const
{
    const Lock guard = lock();
    return relative_;
}

// --- Text ----------------------------------------------------------------------------------------

std::string View::getText(Position p, Position length, int slot)
{
    // A negative start or non-positive length gives an empty string without touching the buffer.
    if (p < 0 || length <= 0)
        return {};
    // A caller already holding a slot passes it; with -1 a read access is taken here.
    if (slot >= 0)
        return buffer_.copyText(slot, p, length);
    ReadAccess access(buffer_);
    return buffer_.copyText(access.slot(), p, length);
}

char View::getChar(Position p)
{
    ReadAccess access(buffer_);
    return buffer_.charAt(access.slot(), p);
}

// --- Editing -----------------------------------------------------------------------------------

void View::copyBlockToZClipboard()
{
    ReadAccess access(buffer_);
    const Lock guard = lock();
    if (!hasValidBlockMark())
        return;
    zClipboard().setText(buffer_.copyText(access.slot(), blockBegin_, blockEnd_ - blockBegin_));
}

std::optional<std::string> View::clipboardText()
{
    std::optional<UserInterface::PastedText> pasted = userInterface().pasteTextFromClipboard();
    if (!pasted)
        return std::nullopt;
    // Bytes that had to be replaced are counted in a warning; the text is still returned.
    if (pasted->replaced > 0)
        userInterface().showMessage(lookupString(kUnicodeCaption),
                                    formatString(kPastedAsQuestionMarks, {pasted->replaced}), MessageBox::kWarning);
    return std::move(pasted->bytes);
}

bool View::pasteBlockFromZClipboard()
{
    const std::string text = zClipboard().text();
    // An empty clipboard returns false and changes nothing.
    if (text.empty())
        return false;
    WriteAccess access(buffer_);
    Lock guard = lock();
    const bool wasMarked = hasValidBlockMark();
    bool groupOpen = false;
    // Removing a replaced block and the paste form one undo step.
    if (blockDueForReplacement()) {
        startUndoBlock(guard);
        groupOpen = true;
        repaintRange(access.slot(), blockBegin_, blockEnd_);
        removeText(guard, access.slot(), blockBegin_, blockEnd_ - blockBegin_);
    }
    const Position at = cursor_;
    insertText(guard, access.slot(), at, text);
    const Position end = at + static_cast<Position>(text.size());
    if (settings().persistentblocks.load() != 0) {
        blockBegin_ = at;
        blockEnd_ = end;
    } else {
        blockBegin_ = blockEnd_ = at;
    }
    // Pasted text that ends in a CR may have made a line end around a block end.
    settleKeptPositions(access.slot());
    repaintRange(access.slot(), at, end);
    setCursor(access.slot(), end);
    notifyBlockMarked(wasMarked);
    if (groupOpen)
        endUndoBlock(guard);
    checkInvariants();
    return true;
}

bool View::undo()
{
    // Cleared before the call; undoStateChanged or redoStateChanged set it if the history reaches
    // the saved text during it.
    backAtSavedText_.store(false);
    const UndoResult result = buffer_.undo();
    if (backAtSavedText_.exchange(false))
        buffer_.setModified(false);
    if (result.cursor) {
        ReadAccess access(buffer_);
        // The restored cursor is clipped to the size.
        setCursor(access.slot(), std::min(*result.cursor, buffer_.size()));
    }
    return result.stepped;
}

bool View::redo()
{
    backAtSavedText_.store(false);
    const UndoResult result = buffer_.redo();
    if (backAtSavedText_.exchange(false))
        buffer_.setModified(false);
    if (result.cursor) {
        ReadAccess access(buffer_);
        setCursor(access.slot(), std::min(*result.cursor, buffer_.size()));
    }
    return result.stepped;
}

void View::deleteText(Position p, Position size)
{
    WriteAccess access(buffer_);
    // Positions are adjusted by the deleted notification, not here.
    buffer_.removeText(access.slot(), p, size);
}

void View::resync()
{
    {
        ReadAccess access(buffer_);
        const Lock guard = lock();
        // Same line models as the constructors: 16 bytes a line for the hex view, else newlines +
        // 1.
        lineCount_ = isHexView() ? buffer_.size() / 16 + 1 : buffer_.newlineCount() + 1;
        blockBegin_ = blockEnd_ = markedStart_ = markedEnd_ = -1;
        highlightPosition_ = highlightValue_ = -1;
        numbered_.fill(-1);
        saved_.clear();
        stack_.clear();
    }
    // Runs after the lock is released; resetCursor takes the lock itself.
    resetCursor();
}

int View::scriptReadRequest()
{
    // The slot is requested before the view lock and recorded, so detach can release it if the
    // script never does.
    const int slot = buffer_.readRequest();
    const Lock guard = lock();
    scriptSlots_.push_back(slot);
    return slot;
}

bool View::scriptReadRelease()
{
    int slot = -1;
    {
        const Lock guard = lock();
        if (scriptSlots_.empty())
            return false;
        // Slots are released last in, first out, the release itself outside the view lock.
        slot = scriptSlots_.back();
        scriptSlots_.pop_back();
    }
    return buffer_.readRelease(slot);
}

bool View::scriptHoldsReadSlot() const
{
    const Lock guard = lock();
    return !scriptSlots_.empty();
}

void View::insertAtCursor(std::string_view bytes)
{
    const WriteAccess access(buffer_);
    Lock guard = lock();
    const Position at = cursor_;
    // The cursor moves past the bytes only when the insertion succeeded.
    if (insertText(guard, access.slot(), at, bytes))
        setCursor(access.slot(), at + static_cast<Position>(bytes.size()));
}

bool View::insertText(Lock& guard, int slot, Position p, std::string_view bytes)
{
    // The view lock is released for the buffer call, since the buffer's notifications call back
    // into this view (inserted, deleted), which take the lock; it is held again on return, but the
    // view's state may have changed meanwhile.
    guard.unlock();
    const bool done = buffer_.insertText(slot, p, bytes);
    guard.lock();
    return done;
}

Position View::removeText(Lock& guard, int slot, Position p, Position n)
{
    guard.unlock();
    const Position removed = buffer_.removeText(slot, p, n);
    guard.lock();
    return removed;
}

void View::startUndoBlock(Lock& guard)
{
    guard.unlock();
    buffer_.startUndoBlock();
    guard.lock();
}

void View::endUndoBlock(Lock& guard)
{
    guard.unlock();
    buffer_.endUndoBlock();
    guard.lock();
}

// --- Keeping positions ----------------------------------------------------------------------------

void View::keepPositionsOnInsert(Position p, Position n, Position newlines)
{
    lineCount_ += newlines;
    const bool wasMarked = hasValidBlockMark();
    if (blockBegin_ != -1) {
        // Insertion at the block's start moves the start, at its end does not extend it: with
        // block 10..20, 3 bytes at 10 give 13..23, at 20 they leave 10..20.
        if (blockBegin_ >= p)
            blockBegin_ += n;
        if (blockEnd_ > p)
            blockEnd_ += n;
        blockEnd_ = std::max(blockEnd_, blockBegin_);
    }
    for (Position& position : numbered_) {
        // Positions at p move along with the inserted text.
        if (position >= p)
            position += n;
    }
    for (Position& position : saved_) {
        if (position >= p)
            position += n;
    }
    for (StackEntry& entry : stack_) {
        if (entry.position >= p) {
            entry.position += n;
            entry.line += newlines;
            entry.column = 0;
        }
    }
    notifyBlockMarked(wasMarked);
}

void View::keepPositionsOnDelete(Position p, Position n, Position newlines)
{
    lineCount_ -= newlines;
    const Position end = p + n;
    const bool wasMarked = hasValidBlockMark();
    if (blockBegin_ != -1) {
        // For block 10..20: deleting 2..7 gives 5..15; 12..16 gives 10..16; 18..23 gives 10..18;
        // 5..15 gives 5..10; 5..25 collapses the block to 5.
        if (end <= blockBegin_) {
            blockBegin_ -= n;
            blockEnd_ -= n;
        } else if (p >= blockBegin_) {
            // From inside the block (a deletion after it leaves it alone).
            if (p < blockEnd_)
                blockEnd_ = end <= blockEnd_ ? blockEnd_ - n : p;
        } else if (end < blockEnd_) {
            blockBegin_ = p;
            blockEnd_ -= n;
        } else {
            blockBegin_ = blockEnd_ = p;
        }
    }
    const auto moved = [&](Position position) { return position >= end ? position - n : position; };
    // Positions strictly inside the deleted range are dropped; one at p survives, and those at or
    // after the end move back by n.
    const auto dropped = [&](Position position) { return position > p && position < end; };
    for (Position& position : numbered_) {
        // A dropped numbered position becomes unset (-1); dropped saved positions and stack
        // entries are erased.
        if (position >= 0)
            position = dropped(position) ? -1 : moved(position);
    }
    std::erase_if(saved_, dropped);
    for (Position& position : saved_)
        position = moved(position);
    std::erase_if(stack_, [&](const StackEntry& entry) { return dropped(entry.position); });
    for (StackEntry& entry : stack_) {
        if (entry.position >= end) {
            entry.position -= n;
            entry.line -= newlines;
            entry.column = 0;
        }
    }
    // A marked range or a highlight is not moved, but never points past the text.
    const Position size = buffer_.size();
    for (Position* position : {&markedStart_, &markedEnd_, &highlightPosition_})
        *position = std::min(*position, size);
    notifyBlockMarked(wasMarked);
}

void View::settleKeptPositions(int slot)
{
    if (blockBegin_ != -1) {
        blockBegin_ = settle(slot, blockBegin_);
        // The end is kept at or after the start.
        blockEnd_ = std::max(settle(slot, blockEnd_), blockBegin_);
    }
    for (Position& position : numbered_) {
        if (position >= 0)
            position = settle(slot, position);
    }
    for (Position& position : saved_)
        position = settle(slot, position);
    // Settling may map two saved positions to one; the duplicate is removed, as checkInvariants
    // asserts none.
    saved_.erase(std::unique(saved_.begin(), saved_.end()), saved_.end());
    for (StackEntry& entry : stack_) {
        if (const Position settled = settle(slot, entry.position); settled != entry.position) {
            entry.position = settled;
            entry.column = 0;
        }
    }
}

void View::checkInvariants([[maybe_unused]] int slot) const
{
#ifndef NDEBUG
    const Position size = buffer_.size();
    const auto inText = [&](Position position) { return position >= 0 && position <= size; };
    assert(inText(cursor_));
    assert((blockBegin_ == -1 && blockEnd_ == -1) || (inText(blockBegin_) && inText(blockEnd_) && blockBegin_ <= blockEnd_));
    for (const Position position : numbered_)
        assert(position == -1 || inText(position));
    assert(std::is_sorted(saved_.begin(), saved_.end()));
    assert(std::adjacent_find(saved_.begin(), saved_.end()) == saved_.end());
    for (const Position position : saved_)
        assert(inText(position));
    for (const StackEntry& entry : stack_)
        assert(inText(entry.position));
    // The hex view is skipped, as it counts lines in bytes.
    assert(isHexView() || lineCount_ == buffer_.newlineCount() + 1);
    // With slot -1 the settled checks are skipped, since settle needs a slot.
    if (slot >= 0) {
        const auto settled = [&](Position position) { return position < 0 || settle(slot, position) == position; };
        assert(settled(cursor_) && settled(blockBegin_) && settled(blockEnd_));
        assert(std::all_of(numbered_.begin(), numbered_.end(), settled));
        assert(std::all_of(saved_.begin(), saved_.end(), settled));
        assert(std::all_of(stack_.begin(), stack_.end(), [&](const StackEntry& e) { return settled(e.position); }));
    }
#endif
}

// --- Holder --------------------------------------------------------------------------------------------

void View::runOnHolder(std::string_view text) const
{
    // With no holder, hooks and repaints are dropped.
    if (holder_)
        holder_->executeCommand(text);
}

void View::repaintRange(int slot, Position from, Position to) const
{
    if (holder_)
        holder_->repaintRange(const_cast<View&>(*this), slot, from, to);
}

void View::repaintFrom(int slot, Position from, Position to) const
{
    if (holder_)
        holder_->repaintFrom(const_cast<View&>(*this), slot, from, to);
}

// --- Commands ---------------------------------------------------------------------------------------------

std::optional<NodePtr> View::answer(CommandCall& call)
{
    return ViewCommands(*this).answer(call);
}

NodePtr View::execute(const std::string& name, VariableTable& arguments, Evaluator& evaluator, int builtinNumber)
{
    {
        CommandCall call(name, arguments, evaluator, builtinNumber);
        // The view's own answer comes first, then commands registered with registerViewCommand
        // such as launchProcess, then next_ once the call object is destroyed.
        if (std::optional<NodePtr> result = answer(call))
            return std::move(*result);
        if (const ViewCommand* command = findViewCommand(call.number()))
            return (*command)(*this, call);
    }
    return next_->execute(name, arguments, evaluator, builtinNumber);
}

}  // namespace zav
