/*
 * AsciiView keeps a cursor over a shared TextBuffer as a byte position, a 1-based line and a
 * 1-based byte column that may run past the line end in virtual space. It also caches the cursor's
 * line (start, break, content length, bytes) and lazily lays that line out into pixel edges, which
 * the x/column conversions use. The buffer's inserted, deleted and overwritten callbacks shift
 * these cached positions and re-cache the line when an edit touches it. Block marking, clipboard
 * copy, cut and paste, and editing all build on this cache. Methods that need both locks take the
 * buffer's read or write access before the view's own lock.
 */
#include "view/AsciiView.h"

#include "base/UserInterface.h"
#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "state/EditorSettings.h"
#include "view/ALineMoveListener.h"
#include "view/AsciiViewCommands.h"
#include "view/DisplayColumns.h"
#include "view/LineEnds.h"
#include "view/PixelMetrics.h"
#include "view/ViewWindowHolder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace zav {

namespace {

int tabSize()
{
    // Clamped to at least 1, so a zero or negative setting still gives a usable tab width for the
    // column arithmetic below.
    return std::max(1, settings().tabsize.load());
}

// Blanks that bring display column `from` to `to`: tabs to each stop up to `to`
// when optimal, then spaces.
std::string blanksBetween(Position from, Position to, bool optimal)
{
    // Each tab moves the column to the next stop only while that stop does not pass `to`. The
    // remainder is spaces; without optimal fill, going from 3 to 7 gives four spaces. When `to`
    // lies before `from`, std::max makes the result empty.
    std::string blanks;
    Position column = from;
    if (optimal) {
        for (Position stop = nextTabStop(column, tabSize()); stop <= to; stop = nextTabStop(column, tabSize())) {
            blanks += '\t';
            column = stop;
        }
    }
    blanks.append(static_cast<std::size_t>(std::max(0, to - column)), ' ');
    return blanks;
}

std::string_view lineBreakText()
{
    // Used for the line breaks in copied column-block text and for the lines that a column paste
    // appends at the buffer end.
    return settings().crlf.load() != 0 ? "\r\n" : "\n";
}

}  // namespace

AsciiView::AsciiView(ViewWindowHolder* holder, TextBuffer& buffer, InfoBar* infoBar, const PixelMetrics& metrics)
    : View(holder, buffer, infoBar), metrics_(&metrics)
{
    // Under the read slot no edit slips in before the view listens; the view's
    // own lock is not needed (nobody else sees it yet) and would invert the
    // order of the buffer's observer lists and this view's lock.
    ReadAccess access(buffer_);
    cacheLineOf(access.slot(), 0);
    attach();
}

AsciiView::~AsciiView()
{
    // Detaching stops the buffer's observer callbacks from reaching a view that is being
    // destroyed.
    detach();
}

void AsciiView::setMetrics(const PixelMetrics& metrics)
{
    const Lock guard = lock();
    // Only the pointer is kept, so the metrics object must outlive this view or be replaced first.
    // Clearing layoutValid_ makes the next x query lay the line out again.
    metrics_ = &metrics;
    layoutValid_ = false;
}

// --- The cursor's line ------------------------------------------------------------

void AsciiView::cacheLineOf(int slot, Position p)
{
    // The line runs from just after the previous newline to the next newline, or to the buffer end
    // when findNewline reports none (negative). lineLength_ stops at contentEnd, which may lie
    // before lineBreak_. The cached bytes changed, so the pixel layout is marked stale.
    lineStart_ = buffer_.findNewlineBack(slot, p) + 1;
    const Position newline = buffer_.findNewline(slot, p);
    lineBreak_ = newline < 0 ? buffer_.size() : newline;
    lineLength_ = contentEnd(buffer_, slot, lineStart_, lineBreak_) - lineStart_;
    lineBytes_ = buffer_.copyText(slot, lineStart_, lineLength_);
    layoutValid_ = false;
}

Position AsciiView::lineStartAt(int slot, Position p)
{
    return buffer_.findNewlineBack(slot, p) + 1;
}

Position AsciiView::contentEndFrom(int slot, Position lineStart)
{
    const Position newline = buffer_.findNewline(slot, lineStart);
    return contentEnd(buffer_, slot, lineStart, newline < 0 ? buffer_.size() : newline);
}

Position AsciiView::lineOf(int slot, Position p, bool useCursorLine)
{
    const Position size = buffer_.size();
    const Position fromStart = p;
    const Position fromEnd = size - p;
    // With useCursorLine false, size + 1 exceeds both other distances, so the cached cursor line
    // is never the base. The deletion path needs this because its line_ and lineStart_ are no
    // longer consistent there.
    const Position fromCursor = useCursorLine ? std::abs(p - lineStart_) : size + 1;
    if (fromCursor <= fromStart && fromCursor <= fromEnd) {
        if (p >= lineStart_)
            return line_ + buffer_.countNewlines(slot, lineStart_, p);
        return line_ - buffer_.countNewlines(slot, p, lineStart_);
    }
    if (fromStart <= fromEnd)
        return 1 + buffer_.countNewlines(slot, 0, p);
    // Counting back from the end relies on lineCount_ being up to date.
    return lineCount_ - buffer_.countNewlines(slot, p, size);
}

Position AsciiView::moveLines(int slot, Position lineStart, Position& count)
{
    // `count` is both input and output: on return it holds the number of lines actually moved.
    // Asking for 3 lines down when only 2 newlines follow sets count to 2 and returns the start of
    // the last line.
    if (count > 0) {
        const Position newline = buffer_.findNewline(slot, lineStart, count);
        if (newline >= 0)
            return newline + 1;
        count = buffer_.countNewlines(slot, lineStart, buffer_.size());
        return count > 0 ? buffer_.findNewlineBack(slot, buffer_.size()) + 1 : lineStart;
    }
    if (count < 0) {
        // Going up k lines needs the (k+1)th newline before lineStart, because the first one back
        // ends the previous line. For count -1 this is the second newline back. When there are too
        // few, the move stops at position 0 and count becomes minus the lines passed.
        const Position newline = buffer_.findNewlineBack(slot, lineStart, 1 - count);
        if (newline >= 0)
            return newline + 1;
        count = -buffer_.countNewlines(slot, 0, lineStart);
        return 0;
    }
    return lineStart;
}

Position AsciiView::lineStartOf(Position line)
{
    ReadAccess access(buffer_);
    const Lock guard = lock();
    line = std::clamp(line, Position{1}, lineCount_);
    // From the nearest of the first line, the cursor's line and the last line.
    Position from = 0;
    Position count = line - 1;
    if (std::abs(line - line_) < std::abs(count)) {
        from = lineStart_;
        count = line - line_;
    }
    if (lineCount_ - line < std::abs(count)) {
        from = buffer_.findNewlineBack(access.slot(), buffer_.size()) + 1;
        count = line - lineCount_;
    }
    return moveLines(access.slot(), from, count);
}

Position AsciiView::lineOffsetTo(Position p)
{
    ReadAccess access(buffer_);
    const Lock guard = lock();
    // The result is signed: positive when p lies after the cursor, negative when it lies before.
    // It counts newlines between the two.
    p = std::clamp(p, Position{0}, buffer_.size());
    if (p >= cursor_)
        return buffer_.countNewlines(access.slot(), cursor_, p);
    return -buffer_.countNewlines(access.slot(), p, cursor_);
}

Position AsciiView::settle(int slot, Position p) const
{
    // Cursor and block-end positions pass through outOfLineEnd before they are stored here.
    return outOfLineEnd(buffer_, slot, p);
}

bool AsciiView::virtualSpaceOn() const
{
    return settings().virtualSpace.load() != 0 && !virtualSpaceSuspended_;
}

Position AsciiView::virtualExtra() const
{
    // Columns by which the cursor stands beyond its byte. With the line starting at 100, cursor_
    // at 105 on the line end and column_ 9, this gives 9 - 6 = 3. Inside the line it is 0.
    return column_ - (cursor_ - lineStart_ + 1);
}

void AsciiView::layoutCursorLine()
{
    // The layout is redone when the line's bytes or metrics changed, or when the tab size setting
    // changed since the last layout. edges_ gives one x per byte boundary, ending with the line
    // end.
    if (layoutValid_ && layoutTabSize_ == tabSize())
        return;
    layoutTabSize_ = tabSize();
    metrics_->layoutLine(lineBytes_, layoutTabSize_, edges_);
    layoutValid_ = true;
}

int AsciiView::xOfColumn(Position column)
{
    layoutCursorLine();
    // Columns past the line end add one cell each beyond the last edge. With lineLength_ 4 and
    // column 7, the x is edges_[4] + 2 cells.
    const Position inLine = std::min(column - 1, lineLength_);
    return edges_[static_cast<std::size_t>(inLine)] + (column - 1 - inLine) * metrics_->cellWidth();
}

Position AsciiView::columnAtX(int x)
{
    layoutCursorLine();
    // upper_bound finds the first edge right of x, so index is the byte whose left edge is at or
    // before x. An x left of every edge gives column 1.
    const auto past = std::upper_bound(edges_.begin(), edges_.end(), x);
    if (past == edges_.begin())
        return 1;
    const auto index = static_cast<Position>(past - edges_.begin() - 1);
    if (index < lineLength_) {
        const int left = edges_[static_cast<std::size_t>(index)];
        const int right = edges_[static_cast<std::size_t>(index) + 1];
        // x snaps to the nearer edge. With edges 8 and 16 and x 13, x lies 5 from the left and 3
        // from the right, so the column after this byte is chosen.
        return index + 1 + (x - left > right - x ? 1 : 0);
    }
    // Beyond the line end the columns go on one cell each.
    const int cell = std::max(1, metrics_->cellWidth());
    const int beyond = x - edges_.back();
    // Rounds to the nearest cell. With a cell of 8, the line end at 32, lineLength_ 4 and x 45,
    // beyond is 13, one full cell plus 5 (over half), giving column 7.
    return lineLength_ + 1 + beyond / cell + ((beyond % cell) * 2 > cell ? 1 : 0);
}

Position AsciiView::displayColumnAt(int slot, Position p)
{
    const Position start = lineStartAt(slot, p);
    // Measures the tab-expanded width of the bytes from the line start up to p.
    return displayColumnAfter(buffer_.copyText(slot, start, p - start), tabSize());
}

void AsciiView::recacheAfterEdit(int slot, Position virtualExtra)
{
    cacheLineOf(slot, cursor_);
    // The column is first reset to the cursor's byte column. The virtual extra, measured before
    // the edit, is added back only while the cursor still sits at the line end.
    column_ = cursor_ - lineStart_ + 1;
    if (virtualExtra > 0 && cursor_ == lineStart_ + lineLength_)
        column_ += virtualExtra;
}

void AsciiView::tellLineMove(Position oldLine)
{
    // Nothing is sent while screen updates are off or no holder is set. A call with oldLine equal
    // to line_ still reaches the listeners.
    if (listeners_.empty() || !holder_ || !holder_->isScreenUpdateOn())
        return;
    for (ALineMoveListener* listener : listeners_)
        listener->lineMoved(oldLine, line_, lineStart_, lineStart_ + lineLength_);
}

void AsciiView::addLineMoveListener(ALineMoveListener& listener)
{
    const Lock guard = lock();
    // Only raw pointers are held, so each listener must be removed before it is destroyed.
    listeners_.push_back(&listener);
}

void AsciiView::removeLineMoveListener(ALineMoveListener& listener)
{
    const Lock guard = lock();
    // std::erase drops every copy of this listener, in case it was added twice.
    std::erase(listeners_, &listener);
}

// --- Keeping positions ---------------------------------------------------------------

void AsciiView::inserted(TextBuffer& /*buffer*/, int slot, Position p, Position n, Position newlines)
{
    const Lock guard = lock();
    // Taken before any position shifts, because it is computed from cursor_ and lineStart_.
    const Position extra = virtualExtra();
    keepPositionsOnInsert(p, n, newlines);
    // Text inserted wholly before the cursor's line shifts every cached position by n and the line
    // number by its newlines. The cached bytes stay valid.
    if (p < lineStart_) {
        lineStart_ += n;
        lineBreak_ += n;
        cursor_ += n;
        line_ += newlines;
    } else if (p <= lineBreak_) {
        // The cursor's line itself changed.
        if (p < cursor_) {
            // Text inserted exactly at the cursor leaves the cursor before it; only an insertion
            // strictly before the cursor moves it. An insertion after lineBreak_ leaves the cached
            // line untouched.
            cursor_ += n;
            line_ += newlines;
        }
        cursor_ = settle(slot, cursor_);
        recacheAfterEdit(slot, extra);
    }
    settleKeptPositions(slot);
    repaintFrom(slot, p, p + n);
    checkInvariants(slot);
}

void AsciiView::deleted(TextBuffer& /*buffer*/, int slot, Position p, Position n, Position newlines)
{
    const Lock guard = lock();
    // Taken before any position shifts, because it is computed from cursor_ and lineStart_.
    const Position extra = virtualExtra();
    const Position end = p + n;
    keepPositionsOnDelete(p, n, newlines);
    // The deletion is wholly before this line only when it ends before lineStart_. Ending exactly
    // at lineStart_ removes the newline before this line and so joins it to the previous one,
    // which takes the other branch.
    if (end < lineStart_) {
        lineStart_ -= n;
        lineBreak_ -= n;
        cursor_ -= n;
        line_ -= newlines;
    } else if (p <= lineBreak_) {
        const bool cursorAfter = cursor_ >= end;
        // For a deletion of [10, 15): a cursor at 20 goes to 15, a cursor at 12 collapses to 10,
        // and a cursor at 8 stays.
        cursor_ = cursorAfter ? cursor_ - n : std::min(cursor_, p);
        if (p < lineStart_) {
            // The deletion took this line's start: every newline it removed lay
            // before the cursor, unless it ran on past this line's own end.
            if (cursorAfter || end <= lineBreak_)
                line_ -= newlines;
            else
                line_ = lineOf(slot, cursor_, false);
        }
        cursor_ = settle(slot, cursor_);
        // Reloads the cursor's line, because the deletion touched it.
        recacheAfterEdit(slot, extra);
    }
    settleKeptPositions(slot);
    repaintFrom(slot, p, p);
    checkInvariants(slot);
}

void AsciiView::overwritten(TextBuffer& /*buffer*/, int slot, Position p, Position n)
{
    const Lock guard = lock();
    // Positions stay; only the cursor line's copy of its bytes may be stale.
    if (p <= lineBreak_ && p + n >= lineStart_)
        recacheAfterEdit(slot, virtualExtra());
    repaintFrom(slot, p, p + n);
    checkInvariants(slot);
}

// --- Cursor ----------------------------------------------------------------------------------

bool AsciiView::setCursor(int slot, Position p)
{
    // Out-of-range positions are refused before the lock is taken. The caller passes the slot of a
    // buffer access it already holds.
    if (p < 0 || p > buffer_.size())
        return false;
    const Lock guard = lock();
    p = settle(slot, p);
    const Position oldLine = line_;
    // lineOf must run before cacheLineOf: it counts from the old lineStart_ and line_, which still
    // agree with each other at this point.
    const Position line = lineOf(slot, p);
    if (line != line_ || p < lineStart_ || p > lineStart_ + lineLength_)
        cacheLineOf(slot, p);
    line_ = line;
    cursor_ = p;
    column_ = p - lineStart_ + 1;
    // A direct placement ends any vertical move, so the next up or down starts from the new
    // column's x.
    rememberedX_.reset();
    tellLineMove(oldLine);
    checkInvariants(slot);
    return true;
}

bool AsciiView::jumpToLine(Position line)
{
    ReadAccess access(buffer_);
    const Lock guard = lock();
    return jumpToLineUnder(access.slot(), line);
}

bool AsciiView::jumpToLineUnder(int slot, Position line)
{
    if (line < 1 || line > lineCount_)
        return false;
    // The first vertical move records the pixel x. Later moves aim at that same x, even across
    // shorter lines in between.
    if (!rememberedX_)
        rememberedX_ = xOfColumn(column_);
    const Position oldLine = line_;
    Position from = lineStart_;
    Position count = line - line_;
    // Like lineStartOf: the base moves to the first or last line when that is closer than the
    // cursor's line.
    if (std::abs(count) > line - 1) {
        from = 0;
        count = line - 1;
    }
    if (std::abs(count) > lineCount_ - line) {
        from = buffer_.findNewlineBack(slot, buffer_.size()) + 1;
        count = line - lineCount_;
    }
    cacheLineOf(slot, moveLines(slot, from, count));
    line_ = line;
    // The column comes from the remembered x on the new line. clampToLine then keeps it within the
    // line unless virtual space is on.
    column_ = columnAtX(*rememberedX_);
    cursor_ = lineStart_ + std::min(column_ - 1, lineLength_);
    clampToLine();
    tellLineMove(oldLine);
    checkInvariants();
    return true;
}

bool AsciiView::lineDown()
{
    ReadAccess access(buffer_);
    const Lock guard = lock();
    // Lines beyond the last are refused by jumpToLineUnder, which returns false.
    return jumpToLineUnder(access.slot(), line_ + 1);
}

bool AsciiView::lineUp()
{
    ReadAccess access(buffer_);
    const Lock guard = lock();
    return jumpToLineUnder(access.slot(), line_ - 1);
}

void AsciiView::moveToX(int x)
{
    const Lock guard = lock();
    // Unlike placeAtX, this neither records x nor clamps to the line end.
    column_ = columnAtX(x);
    cursor_ = lineStart_ + std::min(column_ - 1, lineLength_);
}

void AsciiView::placeAtColumn(Position column)
{
    // Callers hold the view's lock. The column is at least 1 and the byte position never passes
    // the line's content end, so extra columns are virtual.
    column_ = std::max(Position{1}, column);
    cursor_ = lineStart_ + std::min(column_ - 1, lineLength_);
    rememberedX_.reset();
}

bool AsciiView::charRight()
{
    ReadAccess access(buffer_);
    const Lock guard = lock();
    // Without virtual space, the column past the last byte (lineLength_ + 1) is the last stop on a
    // line. One step further wraps to column 1 of the next line.
    if (virtualSpaceOn() || column_ <= lineLength_) {
        placeAtColumn(column_ + 1);
        return true;
    }
    if (!jumpToLineUnder(access.slot(), line_ + 1))
        return false;
    placeAtColumn(1);
    return true;
}

bool AsciiView::charLeft()
{
    ReadAccess access(buffer_);
    const Lock guard = lock();
    if (column_ > 1) {
        placeAtColumn(column_ - 1);
        return true;
    }
    // At column 1 the cursor wraps to the end of the previous line, but only without virtual
    // space. With it on, the move fails.
    if (virtualSpaceOn() || !jumpToLineUnder(access.slot(), line_ - 1))
        return false;
    placeAtColumn(lineLength_ + 1);
    return true;
}

void AsciiView::toLineEnd()
{
    const Lock guard = lock();
    placeAtColumn(lineLength_ + 1);
}

void AsciiView::toLineStart()
{
    const Lock guard = lock();
    placeAtColumn(1);
}

void AsciiView::setCursorColumn(Position column)
{
    // Treats the column as fixed-width cells from the left offset: column 3 with cells of 8 and an
    // offset of 2 gives x 18. placeAtX then maps that x back onto the real layout.
    placeAtX((std::max(Position{1}, column) - 1) * metrics_->cellWidth() + metrics_->leftOffset());
}

void AsciiView::setCursorColumnTmpDisVS(Position column, bool disable)
{
    const Lock guard = lock();
    // Virtual space is off during placeAtX, so the clamp keeps the cursor within the line.
    // Afterwards the flag is set to false, whatever it held before.
    virtualSpaceSuspended_ = disable;
    setCursorColumn(column);
    virtualSpaceSuspended_ = false;
}

void AsciiView::placeAtX(int x)
{
    const Lock guard = lock();
    // Kept so that later vertical moves aim at this x.
    rememberedX_ = x;
    column_ = columnAtX(x);
    cursor_ = lineStart_ + std::min(column_ - 1, lineLength_);
    clampToLine();
}

void AsciiView::clampToLine()
{
    const Lock guard = lock();
    if (virtualSpaceOn() || column_ <= lineLength_ + 1)
        return;
    // The wanted x stays remembered: a later line long enough gets it back.
    column_ = lineLength_ + 1;
    cursor_ = lineStart_ + lineLength_;
}

void AsciiView::resetCursor()
{
    ReadAccess access(buffer_);
    const Lock guard = lock();
    cursor_ = 0;
    line_ = 1;
    column_ = 1;
    cacheLineOf(access.slot(), 0);
    rememberedX_.reset();
}

void AsciiView::restoreEntry(int slot, const StackEntry& entry)
{
    // setCursor settles the position and resets the column to the byte column.
    setCursor(slot, entry.position);
    // A column beyond the line end (virtual space) comes back with the entry.
    if (entry.column > 0 && entry.line == line_ && lineStart_ + std::min(entry.column - 1, lineLength_) == cursor_)
        column_ = entry.column;
}

Position AsciiView::getCursorColumn() const
{
    const Lock guard = lock();
    // The result is a display column: the tab-expanded width of the bytes before the cursor, plus
    // any virtual columns. With a 3-byte line and column_ 6, this is the width after the whole
    // line plus 2.
    const Position inLine = std::min(column_ - 1, lineLength_);
    return displayColumnAfter(std::string_view(lineBytes_).substr(0, static_cast<std::size_t>(inLine)), tabSize()) +
           (column_ - 1 - inLine);
}

Position AsciiView::getLineStart() const
{
    const Lock guard = lock();
    return lineStart_;
}

Position AsciiView::getLineEnd() const
{
    const Lock guard = lock();
    return lineStart_ + lineLength_;
}

Position AsciiView::byteColumn() const
{
    const Lock guard = lock();
    return column_;
}

Position AsciiView::lineLength() const
{
    const Lock guard = lock();
    return lineLength_;
}

void AsciiView::rememberCursor()
{
    const Lock guard = lock();
    rememberedCursor_ = cursor_;
    rememberedColumn_ = column_;
}

bool AsciiView::cursorChanged()
{
    const Lock guard = lock();
    // The changed_ flag is cleared on every call, even when the cursor moved, because it is
    // exchanged after `moved` is computed.
    const bool moved = cursor_ != rememberedCursor_ || column_ != rememberedColumn_;
    return std::exchange(changed_, false) || moved;
}

int AsciiView::cursorX()
{
    const Lock guard = lock();
    return xOfColumn(column_);
}

int AsciiView::cursorWidth()
{
    // The width is fixed in insert mode and past the line end. Otherwise it is the pixel width of
    // the byte under the cursor, read from two adjacent edges.
    if (settings().insertmode.load() != 0)
        return 2;
    const Lock guard = lock();
    if (column_ > lineLength_)
        return 5;
    layoutCursorLine();
    return edges_[static_cast<std::size_t>(column_)] - edges_[static_cast<std::size_t>(column_) - 1];
}

std::string AsciiView::statusText() const
{
    const Lock guard = lock();
    char text[32];
    // Relative mode shows the signed byte distance from relativeOrigin_. Otherwise it shows
    // display column:line. snprintf cuts anything longer than the buffer.
    if (relative_)
        std::snprintf(text, sizeof text, "%10d", cursor_ - relativeOrigin_);
    else
        std::snprintf(text, sizeof text, "%4d:%d", getCursorColumn(), line_);
    return text;
}

std::string AsciiView::currentLineText(Position maxLength)
{
    const Lock guard = lock();
    // A negative limit gives an empty string.
    return lineBytes_.substr(0, static_cast<std::size_t>(std::max(Position{0}, maxLength)));
}

// --- Block -----------------------------------------------------------------------------------

void AsciiView::markAtCursor()
{
    const Lock guard = lock();
    const bool wasMarked = hasValidBlockMark();
    // Collapses the block to the cursor. notifyBlockMarked receives whether a block existed
    // before.
    blockBegin_ = blockEnd_ = cursor_;
    blockStartColumn_ = blockEndColumn_ = getCursorColumn();
    notifyBlockMarked(wasMarked);
}

void AsciiView::endMark()
{
    ReadAccess access(buffer_);
    const Lock guard = lock();
    // With no anchor on the stack, only the marking depth drops, and never below 0.
    if (stack_.empty()) {
        markingDepth_ = std::max(0, markingDepth_ - 1);
        return;
    }
    const StackEntry& anchor = stack_.back();
    // An anchor that stood in virtual space keeps its columns beyond the line end.
    const Position anchorLineStart = lineStartAt(access.slot(), anchor.position);
    // Adds the anchor's virtual columns: an anchor 3 bytes into its line with a saved column of 7
    // stood 7 - 1 - 3 = 3 columns past its byte.
    const Position anchorColumn = displayColumnAt(access.slot(), anchor.position) +
                                  std::max(0, anchor.column - 1 - (anchor.position - anchorLineStart));

    const bool wasMarked = hasValidBlockMark();
    const Position oldBegin = blockBegin_;
    const Position oldEnd = blockEnd_;
    // An anchor at neither block end starts a fresh block there. The old block area is repainted
    // first.
    if (anchor.position != blockBegin_ && anchor.position != blockEnd_) {
        if (blockBegin_ != -1)
            repaintRange(access.slot(), blockBegin_, blockEnd_);
        blockBegin_ = blockEnd_ = anchor.position;
        blockStartColumn_ = blockEndColumn_ = anchorColumn;
    }
    // The end that stands at the anchor follows the cursor; the other stays.
    Position fixed = blockBegin_;
    Position fixedColumn = blockStartColumn_;
    if (anchor.position == blockBegin_ && blockBegin_ != blockEnd_) {
        fixed = blockEnd_;
        fixedColumn = blockEndColumn_;
    }
    const Position cursorColumn = getCursorColumn();
    // The new ends are ordered by position, with ties broken by display column, so begin never
    // comes after end.
    if (fixed < cursor_ || (fixed == cursor_ && fixedColumn <= cursorColumn)) {
        blockBegin_ = fixed;
        blockStartColumn_ = fixedColumn;
        blockEnd_ = cursor_;
        blockEndColumn_ = cursorColumn;
    } else {
        blockBegin_ = cursor_;
        blockStartColumn_ = cursorColumn;
        blockEnd_ = fixed;
        blockEndColumn_ = fixedColumn;
    }
    // Repaints the union of the old and new spans, so cells that left the block are redrawn too.
    const Position from = oldBegin == -1 ? blockBegin_ : std::min(oldBegin, blockBegin_);
    repaintRange(access.slot(), from, std::max(oldEnd, blockEnd_));
    notifyBlockMarked(wasMarked);
    markingDepth_ = std::max(0, markingDepth_ - 1);
    checkInvariants();
}

void AsciiView::modifierState(int keys)
{
    constexpr int kAlt = 2;
    const Lock guard = lock();
    // While Alt is held, the column-block setting is forced on. Its previous value is kept only on
    // the first press, so repeated calls do not overwrite it.
    if (keys & kAlt) {
        if (!keptColumnBlock_)
            keptColumnBlock_ = settings().columnblock.exchange(1);
        return;
    }
    // On release, the saved setting is restored and the block is redrawn in its restored shape.
    if (keptColumnBlock_) {
        settings().columnblock.store(*keptColumnBlock_);
        keptColumnBlock_.reset();
        if (blockBegin_ != -1)
            repaintRange(-1, blockBegin_, blockEnd_);
    }
}

Position AsciiView::getMarkBeginColumn() const
{
    const Lock guard = lock();
    return blockStartColumn_;
}

Position AsciiView::getMarkEndColumn() const
{
    const Lock guard = lock();
    return blockEndColumn_;
}

void AsciiView::setBlockStart(Position p)
{
    ReadAccess access(buffer_);
    const Lock guard = lock();
    if (p < 0 || p > buffer_.size())
        return;
    // Settled like a cursor position before it becomes a block end.
    p = settle(access.slot(), p);
    const Position oldBegin = blockBegin_;
    if (blockBegin_ != -1)
        repaintRange(access.slot(), blockBegin_, blockEnd_);
    blockBegin_ = p;
    blockStartColumn_ = displayColumnAt(access.slot(), p);
    // An end before the new begin, including -1 when there is no block, is collapsed onto the
    // begin.
    if (blockEnd_ < blockBegin_) {
        blockEnd_ = blockBegin_;
        blockEndColumn_ = blockStartColumn_;
    }
    repaintRange(access.slot(), blockBegin_, blockEnd_);
    // The holder is told only when the begin actually moved.
    if (blockBegin_ != oldBegin)
        runOnHolder(hasValidBlockMark() ? "blockMarked( 1 );" : "blockMarked( 0 );");
    checkInvariants();
}

void AsciiView::setBlockEnd(Position p)
{
    ReadAccess access(buffer_);
    const Lock guard = lock();
    if (p < 0 || p > buffer_.size())
        return;
    p = settle(access.slot(), p);
    const Position oldEnd = blockEnd_;
    if (blockBegin_ != -1)
        repaintRange(access.slot(), blockBegin_, blockEnd_);
    blockEnd_ = p;
    blockEndColumn_ = displayColumnAt(access.slot(), p);
    // With no block, or a begin after the new end, the begin collapses onto the end.
    if (blockBegin_ == -1 || blockBegin_ > blockEnd_) {
        blockBegin_ = blockEnd_;
        blockStartColumn_ = blockEndColumn_;
    }
    repaintRange(access.slot(), blockBegin_, blockEnd_);
    if (blockEnd_ != oldEnd)
        runOnHolder(hasValidBlockMark() ? "blockMarked( 1 );" : "blockMarked( 0 );");
    checkInvariants();
}

void AsciiView::toggleColumnBlock()
{
    const int value = settings().columnblock.load() != 0 ? 0 : 1;
    settings().columnblock.store(value);
    {
        const Lock guard = lock();
        if (blockBegin_ != -1)
            repaintRange(-1, blockBegin_, blockEnd_);
    }
    // The holder is told after the view's lock is released.
    runOnHolder(value ? "columnBlockSet(1);" : "columnBlockSet(0);");
}

void AsciiView::setDelimitorLines(std::vector<int> lines)
{
    {
        const Lock guard = lock();
        delimitorLines_ = std::move(lines);
    }
    // The refresh runs after the view's lock is released.
    if (holder_)
        holder_->refresh(false);
}

std::vector<int> AsciiView::delimitorLines() const
{
    const Lock guard = lock();
    return delimitorLines_;
}

// --- Editing -----------------------------------------------------------------------------------

bool AsciiView::fill(Lock& guard, int slot, Position& p, Position from, Position to, bool& groupOpen, bool mayOpen)
{
    // Returns false when there is nothing to fill, leaving the undo group alone. An undo group
    // opened here stays open; the caller closes it.
    if (to - from < 1)
        return false;
    if (!groupOpen && mayOpen) {
        startUndoBlock(guard);
        groupOpen = true;
    }
    // p moves past the inserted blanks, so the caller's next insertion follows them.
    const std::string blanks = blanksBetween(from, to, settings().optimalfill.load() != 0);
    insertText(guard, slot, p, blanks);
    p += static_cast<Position>(blanks.size());
    return true;
}

Position AsciiView::indent(Position p, Position fromColumn, Position toColumn)
{
    WriteAccess access(buffer_);
    Lock guard = lock();
    if (p < 0 || p > buffer_.size())
        return p;
    // Setting groupOpen to true with mayOpen false keeps fill from opening an undo group. The
    // returned position is p unchanged when p is out of range or nothing was filled.
    bool groupOpen = true;  // never opens one
    fill(guard, access.slot(), p, fromColumn, toColumn, groupOpen, false);
    return p;
}

void AsciiView::insertString(std::string_view text)
{
    WriteAccess access(buffer_);
    const int slot = access.slot();
    Lock guard = lock();
    bool groupOpen = false;
    // A block that is due for replacement is deleted first, inside the same undo group as the new
    // text.
    if (blockDueForReplacement()) {
        startUndoBlock(guard);
        groupOpen = true;
        deleteBlockUnder(guard, slot);
    }
    Position at = cursor_;
    // In virtual space, blanks first bridge from the line end's display column to the cursor's.
    // With lineLength_ 5 and column_ 8, that is 2 columns.
    if (column_ > lineLength_ + 1) {
        const Position lineEndColumn = displayColumnAfter(lineBytes_, tabSize());
        fill(guard, slot, at, lineEndColumn, lineEndColumn + (column_ - lineLength_ - 1), groupOpen, true);
    }
    // Overwrite mode replaces one byte, but only for single-character text and only inside the
    // line's content. At or past the line end it inserts.
    if (settings().insertmode.load() == 0 && text.size() == 1 && at < lineStart_ + lineLength_) {
        if (!groupOpen) {
            startUndoBlock(guard);
            groupOpen = true;
        }
        removeText(guard, slot, at, 1);
    }
    insertText(guard, slot, at, text);
    if (groupOpen)
        endUndoBlock(guard);
    // Placed after the inserted text, through setCursor, so the line cache and listeners are
    // updated.
    setCursor(slot, at + static_cast<Position>(text.size()));
}

void AsciiView::deleteCharacter()
{
    WriteAccess access(buffer_);
    Lock guard = lock();
    if (blockDueForReplacement()) {
        deleteBlockUnder(guard, access.slot());
        return;
    }
    // At the buffer end there is nothing to delete.
    if (cursor_ >= buffer_.size())
        return;
    // The byte count comes from lineEndUnitAt rather than a fixed 1.
    removeText(guard, access.slot(), cursor_, lineEndUnitAt(buffer_, access.slot(), cursor_));
}

void AsciiView::deleteBlock()
{
    WriteAccess access(buffer_);
    Lock guard = lock();
    deleteBlockUnder(guard, access.slot());
}

AsciiView::Piece AsciiView::pieceOfLine(int slot, Position lineStart, Position left, Position right)
{
    // Walks display columns along the line's content. start is the first byte at or past column
    // `left`; the end is the first at or past `right`. With one column per plain character,
    // "abcdef" with left 3 and right 5 gives "cd".
    const Position contentStop = contentEndFrom(slot, lineStart);
    Position at = lineStart;
    Position column = 1;
    while (at < contentStop && column < left)
        column = nextDisplayColumn(column, buffer_.charAt(slot, at++), tabSize());
    const Position start = at;
    while (at < contentStop && column < right)
        column = nextDisplayColumn(column, buffer_.charAt(slot, at++), tabSize());
    return {start, at};
}

void AsciiView::deleteBlockUnder(Lock& guard, int slot)
{
    if (!hasValidBlockMark())
        return;
    const bool wasMarked = true;
    // A stream block is one byte range. A column block is cut line by line inside one undo group.
    if (settings().columnblock.load() == 0) {
        removeText(guard, slot, blockBegin_, blockEnd_ - blockBegin_);
    } else {
        startUndoBlock(guard);
        deleteColumnBlock(guard, slot);
        endUndoBlock(guard);
    }
    // If the deletions left a begin in place, the block collapses onto it; a begin of -1 is left
    // alone.
    if (blockBegin_ != -1) {
        blockEnd_ = blockBegin_;
        blockEndColumn_ = blockStartColumn_;
    }
    notifyBlockMarked(wasMarked);
    checkInvariants();
}

void AsciiView::deleteColumnBlock(Lock& guard, int slot)
{
    const Position left = std::min(blockStartColumn_, blockEndColumn_);
    const Position right = std::max(blockStartColumn_, blockEndColumn_);
    // Starts at the line holding blockBegin_ and goes on while lines start before blockEnd_. The
    // last buffer line ends the loop through the break below.
    Position lineStart = lineStartAt(slot, blockBegin_);
    while (lineStart < blockEnd_) {
        const Piece piece = pieceOfLine(slot, lineStart, left, right);
        if (piece.end > piece.start)
            removeText(guard, slot, piece.start, piece.end - piece.start);
        else
            repaintRange(slot, lineStart, lineStart);
        const Position newline = buffer_.findNewline(slot, lineStart);
        if (newline < 0)
            break;
        lineStart = newline + 1;
    }
}

std::string AsciiView::columnBlockText(int slot)
{
    const Position left = std::min(blockStartColumn_, blockEndColumn_);
    const Position right = std::max(blockStartColumn_, blockEndColumn_);
    std::string text;
    Position lineStart = lineStartAt(slot, blockBegin_);
    while (lineStart < blockEnd_) {
        const Piece piece = pieceOfLine(slot, lineStart, left, right);
        text += buffer_.copyText(slot, piece.start, piece.end - piece.start);
        // Every piece, including the last, is followed by a line break.
        text += lineBreakText();
        const Position newline = buffer_.findNewline(slot, lineStart);
        if (newline < 0)
            break;
        lineStart = newline + 1;
    }
    return text;
}

void AsciiView::copyBlockToClipboard()
{
    std::string text;
    {
        ReadAccess access(buffer_);
        const Lock guard = lock();
        if (!hasValidBlockMark())
            return;
        if (settings().columnblock.load() == 0)
            text = buffer_.copyText(access.slot(), blockBegin_, blockEnd_ - blockBegin_);
        else if (blockStartColumn_ != blockEndColumn_)
            text = columnBlockText(access.slot());
        else
            return;
    }
    // Outside the buffer's lock: the clipboard lives on the user-interface thread.
    userInterface().copyToClipboard(text);
}

void AsciiView::cutBlockToClipboard()
{
    {
        const Lock guard = lock();
        // Checked up front so that nothing is deleted when the copy would copy nothing, as with an
        // empty column block.
        if (!hasValidBlockMark() || (settings().columnblock.load() != 0 && blockStartColumn_ == blockEndColumn_))
            return;
    }
    copyBlockToClipboard();
    deleteBlock();
}

bool AsciiView::pasteBlockFromClipboard()
{
    // Fetched before the buffer is locked: the clipboard lives on the
    // user-interface thread, which may be waiting to read this buffer.
    const std::optional<std::string> text = clipboardText();
    if (!text)
        return false;
    WriteAccess access(buffer_);
    const int slot = access.slot();
    Lock guard = lock();
    // Captured before the replacement deletion, so the final notification compares against the
    // state before the paste.
    const bool wasMarked = hasValidBlockMark();
    bool groupOpen = false;
    if (blockDueForReplacement()) {
        startUndoBlock(guard);
        groupOpen = true;
        deleteBlockUnder(guard, slot);
    }
    Position at = cursor_;
    if (column_ > lineLength_ + 1) {
        const Position lineEndColumn = displayColumnAfter(lineBytes_, tabSize());
        fill(guard, slot, at, lineEndColumn, lineEndColumn + (column_ - lineLength_ - 1), groupOpen, true);
        // The cursor moves onto the filled end, because pasteColumns starts from cursor_.
        setCursor(slot, at);
    }
    if (settings().columnblock.load() != 0) {
        pasteColumns(guard, slot, *text);
    } else {
        const Position oldBegin = blockBegin_;
        const Position oldEnd = blockEnd_;
        insertText(guard, slot, at, *text);
        const Position end = at + static_cast<Position>(text->size());
        blockBegin_ = at;
        // The pasted text stays marked only with persistent blocks. Otherwise the block collapses
        // at the paste point.
        blockEnd_ = settings().persistentblocks.load() != 0 ? end : at;
        blockStartColumn_ = blockEndColumn_ = displayColumnAt(slot, at);
        // Pasted text that ends in a CR may have made a line end around a block end.
        settleKeptPositions(slot);
        if (oldBegin != -1)
            repaintRange(slot, oldBegin, oldEnd);
        repaintRange(slot, at, end);
        setCursor(slot, end);
    }
    if (groupOpen)
        endUndoBlock(guard);
    notifyBlockMarked(wasMarked);
    checkInvariants();
    return true;
}

void AsciiView::pasteColumns(Lock& guard, int slot, std::string_view text)
{
    // Every pasted line starts at this display column, measured before any change.
    const Position column = getCursorColumn();
    if (blockBegin_ != -1)
        repaintRange(slot, blockBegin_, blockEnd_);
    blockStartColumn_ = blockEndColumn_ = column;
    std::vector<std::string_view> pieces;
    // Splits on LF and strips a CR before it. A trailing newline adds no empty piece, so
    // "ab\r\ncd\n" gives "ab" and "cd".
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view piece = text.substr(0, newline);
        if (newline != std::string_view::npos && piece.ends_with('\r'))
            piece.remove_suffix(1);
        pieces.push_back(piece);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    }
    startUndoBlock(guard);
    Position target = cursor_;
    Position first = target;
    Position endColumn = column;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            const Position newline = buffer_.findNewline(slot, target);
            // When no line follows, a line break is appended at the buffer end, and the piece goes
            // on the new empty line.
            if (newline < 0) {
                target = buffer_.size();
                insertText(guard, slot, target, lineBreakText());
                target = buffer_.size();
            } else {
                target = newline + 1;
            }
            // Along the line to the column, stopping at a shorter line's end.
            const Position lineStart = target;
            const Position stop = contentEndFrom(slot, lineStart);
            Position at = lineStart;
            Position atColumn = 1;
            while (at < stop && atColumn < column)
                atColumn = nextDisplayColumn(atColumn, buffer_.charAt(slot, at++), tabSize());
            target = at;
            // A line that ends before the column is padded with spaces up to it.
            if (atColumn < column) {
                const std::string pad(static_cast<std::size_t>(column - atColumn), ' ');
                insertText(guard, slot, target, pad);
                target += static_cast<Position>(pad.size());
            }
        } else {
            first = target;
        }
        insertText(guard, slot, target, pieces[i]);
        target += static_cast<Position>(pieces[i].size());
        // The block's right column follows the widest piece.
        endColumn = std::max(endColumn, column + (displayColumnAfter(pieces[i], tabSize()) - 1));
    }
    endUndoBlock(guard);
    if (settings().persistentblocks.load() != 0 && !pieces.empty()) {
        blockBegin_ = first;
        blockEnd_ = target;
        blockEndColumn_ = endColumn;
        settleKeptPositions(slot);
        repaintRange(slot, first, target);
    } else {
        // Without persistent blocks, the block is cleared; blockStartColumn_ keeps the paste
        // column.
        blockBegin_ = blockEnd_ = -1;
    }
    setCursor(slot, target);
}

// --- Commands ---------------------------------------------------------------------------------

std::optional<NodePtr> AsciiView::answer(CommandCall& call)
{
    // The view's own commands are tried first; anything they do not answer goes to the base View.
    if (std::optional<NodePtr> result = AsciiViewCommands(*this).answer(call))
        return result;
    return View::answer(call);
}

}  // namespace zav
