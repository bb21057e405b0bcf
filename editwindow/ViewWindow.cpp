/*
 * Paints a View's text or hex lines row by row, and keeps a table of each row's start position
 * (rows_) so that scrolling can move pixels and buffer edits repaint only the rows they touch.
 * Edits arrive on the writer's thread through Observer; under tableMutex_ they adjust rows_ and
 * windowStart_ and flag rows in dirty_. requestFlush then runs flushRepaints on the user-interface
 * thread, which turns runs of dirty rows and due_ areas into repaint calls. paint takes a read
 * slot with a timeout; when a writer holds the text, the area waits in pending_ until
 * writeFinished moves it to due_. layOutRows fills unknown rows during paint, walking from
 * settledLine_ and windowStart_, the last line whose start is known, while windowStartLine_ may
 * already be ahead of it after a scroll.
 */
#include "editwindow/ViewWindow.h"

#include "buffer/TextBuffer.h"
#include "state/EditorSettings.h"
#include "toolkit/Graphics.h"
#include "toolkit/Toolkit.h"
#include "view/HexView.h"
#include "view/View.h"
#include "editwindow/HexLinePainter.h"
#include "editwindow/RowPainter.h"
#include "editwindow/TextLinePainter.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace zav {

namespace {

using Row = ViewWindow::Row;

// The text font's cells beside the margin the settings ask for now, so that the
// view's x values follow a margin switched on or off.
class MarginMetrics : public FixedCellMetrics {
public:
    using FixedCellMetrics::FixedCellMetrics;
    // In pixels: e.g. 6 margin cells of 8 pixels give 48.
    int leftOffset() const override { return TextLinePainter::marginCells() * cellWidth(); }
};

// Gives back a read slot and the view's paint lock at the end of a paint.
class PaintAccess {
public:
    // The read slot is already held when this is built; the destructor releases the paint lock
    // first and the slot after it, on every return from paint.
    PaintAccess(View& view, int slot) : view_(view), slot_(slot) { view_.lockPaint(); }
    ~PaintAccess()
    {
        view_.unlockPaint();
        view_.getBuffer().readRelease(slot_);
    }
    PaintAccess(const PaintAccess&) = delete;
    PaintAccess& operator=(const PaintAccess&) = delete;

private:
    View& view_;
    int slot_;
};

// Moves areas along with pixels scrolled up by distance (down when negative),
// dropping what leaves the window.
void moveAreas(std::vector<Rect>& areas, int distance, int height)
{
    // Example: with height 200, an area at y 180 of height 30 moved by 20 gets y 200 and height 0
    // and is dropped; one moved to y -10 is cut to start at 0.
    std::vector<Rect> moved;
    for (Rect area : areas) {
        area.y += distance;
        const int top = std::min(area.y + area.height, height);
        area.y = std::max(area.y, 0);
        area.height = top - area.y;
        if (!area.empty())
            moved.push_back(area);
    }
    areas.swap(moved);
}

}  // namespace

ViewWindow::ViewWindow(AWindow* parent, int x, int y, int width, int height)
    : Window(parent, "", 0, x, y, width, height)
{
    // Painting straight into Qt's backing store and scrolling that was faster and
    // took a window-sized picture less than keeping a picture of our own.
    setRetainedPicture(false);
    textFont_ = CellFont::measure(surface(), settings().textFontName.get(), settings().textFontSize.load());
    hexFont_ = CellFont::measure(surface(), settings().hexFontName.get(), settings().hexFontSize.load());
    metrics_ = std::make_unique<MarginMetrics>(textFont_.cellWidth);
    // rows_ and dirty_ always keep the same length: every place that resizes or rotates one does
    // the same to the other.
    rows_.assign(static_cast<std::size_t>(rowCapacity()), Row::kUnknown);
    dirty_.assign(rows_.size(), 0);
}

// Unregisters the observer, so the buffer stops calling into this window.
ViewWindow::~ViewWindow() { setView(nullptr); }

// Hex views draw no margin; with no view the text margin still counts.
int ViewWindow::marginWidth() const { return view_ && isHex_ ? 0 : metrics_->leftOffset(); }

// The observer leaves the old buffer before the table is reset and joins the new one only after,
// so no edit event updates the table for the wrong view.
void ViewWindow::setView(View* view)
{
    if (view_)
        view_->getBuffer().removeWindowObserver(&observer_);
    {
        const std::lock_guard lock(tableMutex_);
        view_ = view;
        isHex_ = view && view->isHexView();
        windowStartLine_ = settledLine_ = 1;
        windowStart_ = 0;
        rows_.assign(static_cast<std::size_t>(rowCapacity()), Row::kUnknown);
        dirty_.assign(rows_.size(), 0);
    }
    // A hex view lays out its x values in the hex font's cell width.
    if (auto* hex = dynamic_cast<HexView*>(view))
        hex->setCellWidth(hexFont_.cellWidth);
    horizontalOffset_ = 0;
    widestLine_.store(0, std::memory_order_relaxed);
    if (view_)
        view_->getBuffer().addWindowObserver(&observer_);
    repaint();
}

void ViewWindow::setPaintingSuspended(bool suspended)
{
    suspended_ = suspended;
    repaint();
}

Position ViewWindow::windowStartLine() const
{
    const std::lock_guard lock(tableMutex_);
    return windowStartLine_;
}

// Whole rows only, while rowCapacity rounds up so a partly shown bottom row has a table slot; e.g.
// height 100 and rows of 16 give 6 and 7.
int ViewWindow::windowLines() const { return std::clamp(height() / lineHeight(), 1, kMaxRows); }

int ViewWindow::rowCapacity() const
{
    const int rowHeight = lineHeight();
    return std::clamp((height() + rowHeight - 1) / rowHeight, 1, kMaxRows);
}

std::size_t ViewWindow::pendingCount() const
{
    const std::lock_guard lock(pendingMutex_);
    return pending_.size();
}

// Copied under the table lock, so a caller gets one consistent table.
std::vector<ViewWindow::Row> ViewWindow::lineTable() const
{
    const std::lock_guard lock(tableMutex_);
    std::vector<Row> table;
    const int rowHeight = lineHeight();
    for (std::size_t i = 0; i < rows_.size(); ++i)
        table.push_back({static_cast<int>(i) * rowHeight, rowHeight, rows_[i]});
    return table;
}

Rect ViewWindow::rowRect(int row) const
{
    const int rowHeight = lineHeight();
    // y counts up from the bottom edge; e.g. height 100 and rows of 16 put row 0 at y 84.
    return Rect{0, height() - (row + 1) * rowHeight, width(), rowHeight};
}

// --- Scrolling ------------------------------------------------------------------------

void ViewWindow::scrollDown(int lines)
{
    if (!view_)
        return;
    const Position last = std::max<Position>(1, view_->lineCount());
    const int rowHeight = lineHeight();
    int moved = 0;
    bool movePixels = false;
    {
        const std::lock_guard lock(tableMutex_);
        // The start stays in 1..last; e.g. start 95, 10 lines down and 100 lines give target 100
        // and moved 5.
        const Position target = std::clamp<Position>(windowStartLine_ + lines, 1, last);
        moved = static_cast<int>(target - windowStartLine_);
        if (moved == 0)
            return;
        windowStartLine_ = target;
        const int count = static_cast<int>(rows_.size());
        // Pixels are moved only when some shown rows stay in view; a longer jump forgets every row
        // and repaints everything.
        movePixels = std::abs(moved) < windowLines() && std::abs(moved) < count;
        if (movePixels && moved > 0) {
            // The rows move up; the new top row's start is the window's start now.
            if (rows_[static_cast<std::size_t>(moved)] >= 0) {
                windowStart_ = rows_[static_cast<std::size_t>(moved)];
                settledLine_ = target;
            }
            // e.g. moved 2 turns starts [a,b,c,d,e] into [c,d,e,unknown,unknown]; the freed bottom
            // rows are not dirty because the window scroll exposes them.
            std::rotate(rows_.begin(), rows_.begin() + moved, rows_.end());
            std::rotate(dirty_.begin(), dirty_.begin() + moved, dirty_.end());
            std::fill(rows_.end() - moved, rows_.end(), Row::kUnknown);
            std::fill(dirty_.end() - moved, dirty_.end(), 0);
        } else if (movePixels) {
            // The reverse rotation shifts rows down by -moved and clears the top slots;
            // windowStart_ stays, so the next layout walks back from the settled line.
            std::rotate(rows_.rbegin(), rows_.rbegin() - moved, rows_.rend());
            std::rotate(dirty_.rbegin(), dirty_.rbegin() - moved, dirty_.rend());
            std::fill(rows_.begin(), rows_.begin() - moved, Row::kUnknown);
            std::fill(dirty_.begin(), dirty_.begin() - moved, 0);
        } else {
            std::fill(rows_.begin(), rows_.end(), Row::kUnknown);
            std::fill(dirty_.begin(), dirty_.end(), 0);
        }
    }
    if (!movePixels) {
        repaint();
        return;
    }
    // Positive when the content moves up; queued areas move by the same amount so they still cover
    // the pixels they were meant for.
    const int distance = moved * rowHeight;
    {
        const std::lock_guard lock(pendingMutex_);
        moveAreas(pending_, distance, height());
        moveAreas(due_, distance, height());
    }
    scrollVertically(distance, 0, height());
}

void ViewWindow::scrollUp(int lines) { scrollDown(-lines); }

void ViewWindow::scrollToLine(Position line) { scrollDown(static_cast<int>(line - windowStartLine())); }

void ViewWindow::setHorizontalOffset(int pixels)
{
    pixels = std::max(0, pixels);
    // Positive when the offset drops; e.g. 100 to 40 gives 60.
    const int distance = horizontalOffset_ - pixels;
    if (distance == 0)
        return;
    horizontalOffset_ = pixels;
    const int margin = marginWidth();
    // The margin stays; the text beside it moves when some of it stays in view.
    if (std::abs(distance) < width() - margin) {
        {
            const std::lock_guard lock(pendingMutex_);
            // Queued areas cannot be shifted only beside the margin, so each queue that holds any
            // area becomes one area over the whole window.
            if (!pending_.empty() || !due_.empty()) {
                pending_.assign(pending_.empty() ? 0 : 1, Rect{0, 0, width(), height()});
                due_.assign(due_.empty() ? 0 : 1, Rect{0, 0, width(), height()});
            }
        }
        scrollHorizontally(distance, margin, width());
    } else {
        repaint();
    }
}

void ViewWindow::makeCursorVisible()
{
    if (!view_)
        return;
    const int cell = font().cellWidth;
    const int textWidth = std::max(cell, width() - marginWidth());
    // cursorX includes the margin, so it is taken off to compare with the offset; e.g. cursor 300,
    // margin 48 and width 400 give x 252 against a text width of 352, and no horizontal scroll is
    // needed.
    const int x = view_->cursorX() - marginWidth();
    if (x < horizontalOffset_)
        setHorizontalOffset(x);
    else if (x + cell > horizontalOffset_ + textWidth)
        setHorizontalOffset(x + cell - textWidth);

    const Position line = view_->getLine();
    const Position first = windowStartLine();
    const int rows = windowLines();
    // A line above the window becomes the top row and a line below it the bottom row.
    if (line < first)
        scrollToLine(line);
    else if (line >= first + rows)
        scrollToLine(line - rows + 1);
    else
        placeCaret();
}

// --- The line table ---------------------------------------------------------------------

int ViewWindow::rowOf(Position p) const
{
    // The last row whose start is at or before p, skipping unknown rows and stopping at the first
    // row past the end; -1 when p comes before every known row. e.g. starts 0, 10, 25 and p 12
    // give row 1.
    int found = -1;
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const Position start = rows_[static_cast<std::size_t>(i)];
        if (start == Row::kUnknown)
            continue;
        if (start == Row::kPastEnd || start > p)
            break;
        found = i;
    }
    return found;
}

bool ViewWindow::lineNumbersShown() const
{
    // Line numbers count as shown when the margin is wider than one cell.
    return !isHex_ && TextLinePainter::marginCells() > 1;
}

// A row before the last is bounded by the next row's start; the last row holds p only if p lies on
// its own line, e.g. start 100 with its newline at 130 holds 130 but not 131.
int ViewWindow::rowHolding(TextBuffer& buffer, int slot, Position p) const
{
    const int row = rowOf(p);
    if (row < 0 || row + 1 < static_cast<int>(rows_.size()))
        return row;
    const Position start = rows_[static_cast<std::size_t>(row)];
    if (isHex_)
        return p < start + HexView::kBytesPerLine ? row : -1;
    const Position newline = buffer.findNewline(slot, start);
    return newline < 0 || p <= newline ? row : -1;
}

void ViewWindow::markRows(int from, int to)
{
    // The range is clamped to the table; when to is below from nothing is marked.
    from = std::max(from, 0);
    to = std::min(to, static_cast<int>(dirty_.size()) - 1);
    for (int i = from; i <= to; ++i)
        dirty_[static_cast<std::size_t>(i)] = 1;
}

void ViewWindow::relayoutFrom(int row)
{
    // The row keeps its start, every row below it is forgotten, and the row and all below it are
    // repainted.
    for (std::size_t i = static_cast<std::size_t>(std::max(row, 0)) + 1; i < rows_.size(); ++i)
        rows_[i] = Row::kUnknown;
    markRows(row, static_cast<int>(rows_.size()) - 1);
}

void ViewWindow::layOutRows(int slot)
{
    TextBuffer& buffer = view_->getBuffer();
    const Position size = buffer.size();
    // Lines in the text: hex lines hold kBytesPerLine bytes each, text lines end at newlines.
    const Position lastLine = isHex_ ? size / HexView::kBytesPerLine + 1 : buffer.newlineCount() + 1;
    const Position lastHexStart = (lastLine - 1) * HexView::kBytesPerLine;
    const Position target = std::clamp<Position>(windowStartLine_, 1, lastLine);
    // A walk is needed when the first line moved away from the settled one, or when windowStart_
    // lies past the text after a deletion.
    if (target != settledLine_ || windowStart_ > size) {
        // Walk from the nearest of the window's start, the first line and the last
        // (found only when needed: the slot that reads it moves to the text's end).
        Position from = windowStart_;
        Position fromLine = settledLine_;
        if (windowStart_ > size || target - 1 < std::abs(target - settledLine_)) {
            from = 0;
            fromLine = 1;
        }
        if (lastLine - target < std::abs(target - fromLine)) {
            from = isHex_ ? lastHexStart : buffer.findNewlineBack(slot, size) + 1;
            fromLine = lastLine;
        }
        // moveLines takes count by reference and settledLine_ is computed from it afterwards, so
        // it records the line the walk reached.
        Position count = target - fromLine;
        windowStart_ = view_->moveLines(slot, from, count);
        settledLine_ = fromLine + count;
        // All starts were relative to the old first line, so every row is forgotten.
        std::fill(rows_.begin(), rows_.end(), Row::kUnknown);
    }
    windowStartLine_ = settledLine_;
    if (rows_.empty())
        return;
    // Row 0 is always the window's start; each unknown row after it comes from the row before it,
    // and once one row is past the end every later row is too.
    rows_[0] = windowStart_;
    for (std::size_t i = 1; i < rows_.size(); ++i) {
        if (rows_[i] != Row::kUnknown)
            continue;
        const Position previous = rows_[i - 1];
        if (previous < 0) {
            rows_[i] = Row::kPastEnd;
        } else if (isHex_) {
            rows_[i] = previous < lastHexStart ? previous + HexView::kBytesPerLine : Row::kPastEnd;
        } else {
            const Position newline = buffer.findNewline(slot, previous);
            rows_[i] = newline < 0 ? Row::kPastEnd : newline + 1;
        }
    }
}

// Only the starts are forgotten; windowStart_ stays, and the next paint rebuilds the rows from it.
void ViewWindow::invalidateLines()
{
    {
        const std::lock_guard lock(tableMutex_);
        std::fill(rows_.begin(), rows_.end(), Row::kUnknown);
    }
    repaint();
}

void ViewWindow::repaintPositions(Position from, Position to)
{
    {
        const std::lock_guard lock(tableMutex_);
        if (to < from)
            std::swap(from, to);
        // A range that ends before a laid-out window changes nothing shown.
        if (to < windowStart_ && !rows_.empty() && rows_[0] == windowStart_)
            return;
        // A range that starts before the window begins at row 0; when to lies in no known row,
        // last is -1 and nothing is marked.
        const int first = from < windowStart_ ? 0 : rowOf(from);
        const int last = rowOf(to);
        if (first < 0 && last < 0)
            return;
        markRows(std::max(first, 0), last);
    }
    requestFlush();
}

// --- Painting -----------------------------------------------------------------------------

void ViewWindow::paint(const Rect& area, Graphics& surface)
{
    if (!view_ || suspended_) {
        // No view paints the below-text colour, a suspended view its own colour.
        surface.setBackground(view_ ? kSuspendedColour : kBelowTextColour);
        surface.fillRect(area.x, area.y, area.width, area.height);
        return;
    }
    if (isMinimised())
        return;
    TextBuffer& buffer = view_->getBuffer();
    // While an area waits for a writer already, the writer is known to be there:
    // later paints (a blinking caret) do not wait for it again.
    const int slot = buffer.readRequest(nullptr, pendingCount() > 0 ? 0 : kReadTryMs);
    if (slot < 0) {
        // A writer holds the text: paint this area when it leaves.
        const std::lock_guard lock(pendingMutex_);
        // writeFinished moves this area to due_ and asks for a flush.
        pending_.push_back(area);
        return;
    }
    const PaintAccess access(*view_, slot);
    const int rowHeight = lineHeight();
    // Rows are laid out on the surface painted, which may be the client area before
    // a resize reached the stored size.
    const int rowCount = std::clamp((surface.height() + rowHeight - 1) / rowHeight, 1, kMaxRows);
    std::vector<Position> rows;
    Position firstLine = 1;
    {
        const std::lock_guard lock(tableMutex_);
        // Resizing keeps the starts of the rows that remain; new rows start unknown.
        if (static_cast<int>(rows_.size()) != rowCount) {
            rows_.resize(static_cast<std::size_t>(rowCount), Row::kUnknown);
            dirty_.resize(rows_.size(), 0);
        }
        layOutRows(slot);
        // Painting works on copies, without tableMutex_, which the writer's events take.
        rows = rows_;
        firstLine = windowStartLine_;
    }

    const CellFont& font = this->font();
    RowPainter row(surface, font, marginWidth(), horizontalOffset_);
    std::optional<TextLinePainter> text;
    std::optional<HexLinePainter> hex;
    if (isHex_)
        hex.emplace(static_cast<HexView&>(*view_), slot);
    else
        text.emplace(*view_, slot);
    std::uint64_t painted = 0;
    int widestCells = 0;
    int bottom = surface.height();
    // Rows go down from the top edge; bottom is each row's lower edge. Rows outside the area are
    // skipped but still move bottom; the loop ends at the first row past the text.
    for (std::size_t i = 0; i < rows.size() && rows[i] >= 0; ++i) {
        bottom -= rowHeight;
        if (bottom + rowHeight <= area.y || bottom >= area.y + area.height)
            continue;
        row.setRow(bottom);
        const int cells = hex ? hex->paint(row, rows[i])
                              : text->paint(row, rows[i], firstLine + static_cast<Position>(i));
        widestCells = std::max(widestCells, cells);
        ++painted;
    }
    paintedRows_.fetch_add(painted, std::memory_order_relaxed);
    // In pixels, margin included; widestLine_ only grows until setView resets it.
    const int widest = marginWidth() + widestCells * font.cellWidth;
    if (widest > widestLine_.load(std::memory_order_relaxed))
        widestLine_.store(widest, std::memory_order_relaxed);
    // The space below the last row with text is filled with the below-text colour.
    if (bottom > area.y) {
        surface.setBackground(kBelowTextColour);
        surface.fillRect(0, area.y, surface.width(), bottom - area.y);
    }
    placeCaret();
}

void ViewWindow::placeCaret()
{
    if (!view_ || !focused_)
        return;
    // The caret hides when its line is off screen or its x falls under the margin after the
    // horizontal scroll.
    const Position row = view_->getLine() - windowStartLine();
    if (row < 0 || row >= windowLines()) {
        hideCaret();
        return;
    }
    const int x = view_->cursorX() - horizontalOffset_;
    // y counts up from the bottom edge, as in rowRect.
    const int y = height() - static_cast<int>(row + 1) * lineHeight();
    if (x < marginWidth())
        hideCaret();
    else
        showCaret(x, y, view_->cursorWidth(), lineHeight());
}

void ViewWindow::sizeChanged(int oldWidth, int oldHeight)
{
    Window::sizeChanged(oldWidth, oldHeight);
    {
        const std::lock_guard lock(tableMutex_);
        // New rows start unknown; the starts of the rows that remain are kept.
        rows_.resize(static_cast<std::size_t>(rowCapacity()), Row::kUnknown);
        dirty_.resize(rows_.size(), 0);
    }
    repaint();
}

bool ViewWindow::focusChanged(bool gained)
{
    focused_ = gained;
    if (gained)
        placeCaret();
    else
        hideCaret();
    return true;
}

std::intptr_t ViewWindow::userRequest(int kind, void* datum)
{
    // Other kinds go to the base window. The flag is cleared before flushing, so an edit during
    // the flush posts a new request.
    if (kind != kFlushRepaints)
        return Window::userRequest(kind, datum);
    flushPosted_.store(false);
    flushRepaints();
    return 0;
}

// --- Buffer events (the writer's thread) ------------------------------------------------

void ViewWindow::Observer::inserted(TextBuffer& buffer, int slot, Position position, Position length,
                                    Position newlines)
{
    // Called on the writer's thread with the writer's slot; each edit event goes to the window's
    // matching method.
    window_.textInserted(buffer, slot, position, length, newlines);
}

void ViewWindow::Observer::deleted(TextBuffer& buffer, int slot, Position position, Position length, Position newlines)
{
    window_.textDeleted(buffer, slot, position, length, newlines);
}

void ViewWindow::Observer::overwritten(TextBuffer& buffer, int slot, Position position, Position length)
{
    window_.textOverwritten(buffer, slot, position, length);
}

void ViewWindow::Observer::writeFinished()
{
    {
        const std::lock_guard lock(window_.pendingMutex_);
        if (window_.pending_.empty())
            return;
        // Areas dropped by paints while the writer held the text become due now that it has left.
        window_.due_.insert(window_.due_.end(), window_.pending_.begin(), window_.pending_.end());
        window_.pending_.clear();
    }
    window_.requestFlush();
}

void ViewWindow::textInserted(TextBuffer& buffer, int slot, Position position, Position length, Position newlines)
{
    {
        const std::lock_guard lock(tableMutex_);
        if (isHex_) {
            // Lines hold fixed positions: every byte after the insertion moved.
            const int row = position < windowStart_ ? 0 : rowHolding(buffer, slot, position);
            if (row < 0)
                return;
            relayoutFrom(row);
        } else {
            // A row that starts exactly at the insertion keeps its start: the inserted text joins
            // that line.
            for (Position& start : rows_)
                if (start > position)
                    start += length;
            if (position < windowStart_) {
                windowStart_ += length;
                settledLine_ += newlines;
                windowStartLine_ += newlines;
                if (newlines == 0 || !lineNumbersShown())
                    return;
                // The same lines, under other numbers.
                markRows(0, static_cast<int>(rows_.size()) - 1);
            } else {
                const int row = rowHolding(buffer, slot, position);
                if (row < 0)
                    return;
                // A new line break moves every line start below it, so all rows from here are laid
                // out again; otherwise only this row is repainted.
                if (newlines != 0)
                    relayoutFrom(row);
                else
                    markRows(row, row);
            }
        }
    }
    requestFlush();
}

void ViewWindow::textDeleted(TextBuffer& buffer, int slot, Position position, Position length, Position newlines)
{
    {
        const std::lock_guard lock(tableMutex_);
        const Position end = position + length;
        if (isHex_) {
            const int row = position < windowStart_ ? 0 : rowHolding(buffer, slot, position);
            if (row < 0)
                return;
            relayoutFrom(row);
        } else if (end < windowStart_) {
            // Deleted entirely before the window: starts, windowStart_ and the line counters shift
            // back.
            for (Position& start : rows_)
                if (start >= end)
                    start -= length;
            windowStart_ -= length;
            settledLine_ -= newlines;
            windowStartLine_ -= newlines;
            if (newlines == 0 || !lineNumbersShown())
                return;
            markRows(0, static_cast<int>(rows_.size()) - 1);
        } else if (position < windowStart_) {
            // The first line shown lost its start, or the line break before it (a
            // deletion that ends where it starts): show the line the deletion is in.
            const Position pending = windowStartLine_ - settledLine_;
            windowStart_ = buffer.findNewlineBack(slot, position) + 1;
            settledLine_ = 1 + buffer.countNewlines(slot, 0, windowStart_);
            windowStartLine_ = settledLine_ + pending;
            std::fill(rows_.begin(), rows_.end(), Row::kUnknown);
            // The whole window is repainted at the next flush.
            dirtyAll_ = true;
        } else {
            // The row is found before the starts shift.
            const int row = rowOf(position);
            for (Position& start : rows_)
                if (start > position)
                    start -= length;
            // A deletion on the last row but beyond its line changes nothing shown.
            if (row == static_cast<int>(rows_.size()) - 1 && rowHolding(buffer, slot, position) < 0)
                return;
            if (newlines != 0)
                relayoutFrom(row);
            else
                markRows(row, row);
        }
    }
    requestFlush();
}

void ViewWindow::textOverwritten(TextBuffer& buffer, int slot, Position position, Position length)
{
    // An empty overwrite changes nothing.
    if (length <= 0)
        return;
    {
        const std::lock_guard lock(tableMutex_);
        const Position last = position + length - 1;
        // Overwritten entirely before the window: nothing shown changed.
        if (last < windowStart_)
            return;
        const int first = position < windowStart_ ? 0 : rowHolding(buffer, slot, position);
        if (first < 0)
            return;
        const int end = rowHolding(buffer, slot, last);
        // When the last byte lies below the last row, every row down to the bottom is repainted.
        markRows(first, end < 0 ? static_cast<int>(rows_.size()) - 1 : end);
    }
    requestFlush();
}

void ViewWindow::requestFlush()
{
    // On the user-interface thread the repaint happens at once; otherwise at most one request is
    // posted until userRequest clears the flag.
    if (onUserInterfaceThread()) {
        flushRepaints();
        return;
    }
    if (!flushPosted_.exchange(true))
        postUserRequest(*this, kFlushRepaints, nullptr);
}

void ViewWindow::flushRepaints()
{
    std::vector<Rect> areas;
    {
        const std::lock_guard lock(pendingMutex_);
        // The two locks are taken one after the other, never together.
        areas.swap(due_);
    }
    {
        const std::lock_guard lock(tableMutex_);
        if (dirtyAll_) {
            areas.push_back(Rect{0, 0, width(), height()});
            dirtyAll_ = false;
        }
        // Neighbouring rows go as one area.
        for (int i = 0; i < static_cast<int>(dirty_.size()); ++i) {
            if (!dirty_[static_cast<std::size_t>(i)])
                continue;
            int last = i;
            while (last + 1 < static_cast<int>(dirty_.size()) && dirty_[static_cast<std::size_t>(last) + 1])
                ++last;
            const Rect top = rowRect(i);
            const Rect bottom = rowRect(last);
            // e.g. rows 2 to 4 dirty become one area from row 4's lower edge to row 2's upper
            // edge.
            areas.push_back(Rect{0, bottom.y, width(), top.y + top.height - bottom.y});
            std::fill(dirty_.begin() + i, dirty_.begin() + last + 1, 0);
            i = last;
        }
    }
    for (const Rect& area : areas)
        repaint(area);
}

}  // namespace zav
