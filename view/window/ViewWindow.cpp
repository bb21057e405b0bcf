/*
 * Paints a View's buffer text into a window, one row per line, with the window's first line on the
 * bottom row and later lines stacked upward, plus a line-number margin, syntax colours, the block
 * highlight and the caret. Scrolling only changes windowStartLine_. The next paint, holding a
 * buffer read slot, moves the byte offset windowStart_ to that line and then walks newlines to lay
 * out the rows. Buffer callbacks on the writer's thread shift that offset and the line counters
 * under tableMutex_ so they keep naming the same text. writeFinished repaints any areas a paint
 * queued when it could not get the read lock.
 */
#include "view/window/ViewWindow.h"

#include "buffer/TextBuffer.h"
#include "state/EditorSettings.h"
#include "syntax/ViewColoring.h"
#include "toolkit/Graphics.h"
#include "view/AsciiView.h"
#include "view/View.h"
#include "view/window/LineLayout.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace zav {

namespace {

// Gives back a read slot and the view's paint lock at the end of a paint.
class PaintAccess {
public:
    // The caller has already got slot from readRequest; only the paint lock is taken here, and
    // both are given back on every return path of paint.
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

// Returns 0, 1 or 8 cells: margin info off gives 0, info on with line numbers off gives just the
// marker cell.
int marginCells()
{
    if (settings().showLeftMarginInfo.load() == 0)
        return 0;
    // One marker cell, then the line number six cells wide and a blank cell.
    return settings().showLineNumbers.load() != 0 ? 8 : 1;
}

}  // namespace

ViewWindow::ViewWindow(AWindow* parent, int x, int y, int width, int height)
    : Window(parent, "", 0, x, y, width, height)
{
    measureFont();
}

// Detaches the observer from the buffer so no writer event reaches this window after it is gone.
ViewWindow::~ViewWindow() { setView(nullptr); }

void ViewWindow::measureFont()
{
    Graphics& surface = this->surface();
    selectTextFont(surface, 0);
    // Both values are kept at least 1 because windowLines divides by lineHeight_. The margin's
    // pixel width is fixed here, for example 8 cells × 9 px = 72 px.
    cellWidth_ = std::max(1, surface.textWidth("M"));
    lineHeight_ = std::max(1, surface.lineHeight());
    metrics_ = std::make_unique<FixedCellMetrics>(cellWidth_, marginCells() * cellWidth_);
}

int ViewWindow::marginWidth() const { return metrics_->leftOffset(); }

void ViewWindow::selectTextFont(Graphics& surface, int fontAttributes) const
{
    surface.selectFont(settings().textFontName.get(), settings().textFontSize.load(), -1, -1, fontAttributes);
}

void ViewWindow::setView(View* view)
{
    // The old buffer stops reporting to this window before the view pointer changes.
    if (view_)
        view_->getBuffer().removeWindowObserver(&observer_);
    {
        const std::lock_guard lock(tableMutex_);
        view_ = view;
        windowStartLine_ = settledLine_ = 1;
        windowStart_ = 0;
    }
    horizontalOffset_ = 0;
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

// Counts only whole rows, for example height 100 and line height 16 give 6.
int ViewWindow::windowLines() const { return std::max(1, height() / lineHeight_); }

void ViewWindow::invalidateLines() { repaint(); }

std::size_t ViewWindow::pendingCount() const
{
    const std::lock_guard lock(pendingMutex_);
    return pending_.size();
}

void ViewWindow::scrollDown(int lines)
{
    if (!view_)
        return;
    Position moved = 0;
    {
        const std::lock_guard lock(tableMutex_);
        const Position last = std::max<Position>(1, view_->lineCount());
        // Keeps the target inside 1..lineCount, for example start 5 and lines -10 give target 1
        // and moved -4. Only the requested line changes here; the next paint settles the byte
        // offset.
        const Position target = std::clamp<Position>(windowStartLine_ + lines, 1, last);
        moved = target - windowStartLine_;
        windowStartLine_ = target;
    }
    if (moved == 0)
        return;
    // Fewer lines than a screen: move the pixels, so that only the new rows paint.
    if (std::abs(moved) < windowLines())
        scrollVertically(static_cast<int>(moved) * lineHeight_, 0, height());
    else
        repaint();
}

void ViewWindow::scrollUp(int lines) { scrollDown(-lines); }

void ViewWindow::scrollToLine(Position line) { scrollDown(static_cast<int>(line - windowStartLine())); }

void ViewWindow::setHorizontalOffset(int pixels)
{
    pixels = std::max(0, pixels);
    if (pixels == horizontalOffset_)
        return;
    horizontalOffset_ = pixels;
    repaint();
}

void ViewWindow::makeCursorVisible()
{
    if (!view_)
        return;
    // cursorX includes the margin, so it is taken off to compare with the scroll offset. For
    // example, with offset 0, text width 400, cell 8 and x 420, the new offset is 420 + 8 - 400 =
    // 28.
    const int textWidth = std::max(cellWidth_, width() - marginWidth());
    const int x = view_->cursorX() - marginWidth();
    if (x < horizontalOffset_)
        setHorizontalOffset(x);
    else if (x + cellWidth_ > horizontalOffset_ + textWidth)
        setHorizontalOffset(x + cellWidth_ - textWidth);

    const Position line = view_->getLine();
    const Position first = windowStartLine();
    const int rows = windowLines();
    // A cursor below the window is brought to the last whole row, so the new first line is line -
    // rows + 1. In the else case the window stays put and only the caret moves.
    if (line < first)
        scrollToLine(line);
    else if (line >= first + rows)
        scrollToLine(line - rows + 1);
    else
        placeCaret();
}

void ViewWindow::settleWindowStart(int slot)
{
    const std::lock_guard lock(tableMutex_);
    // The requested line is clamped again against the current line count, because deletions since
    // the scroll may have shortened the text.
    const Position target = std::clamp<Position>(windowStartLine_, 1, std::max<Position>(1, view_->lineCount()));
    Position count = target - settledLine_;
    if (count != 0) {
        // Moves the offset by the line difference only, for example settled 10 and requested 14
        // walk 4 lines forward from the old offset.
        windowStart_ = view_->moveLines(slot, windowStart_, count);
        settledLine_ += count;
    }
    windowStartLine_ = settledLine_;
}

void ViewWindow::paint(const Rect& area, Graphics& surface)
{
    if (!view_ || suspended_) {
        // With no view the area gets the below-text colour; with a suspended view it gets the
        // suspended grey.
        surface.setBackground(view_ ? kSuspendedColour : kBelowTextColour);
        surface.fillRect(area.x, area.y, area.width, area.height);
        return;
    }
    TextBuffer& buffer = view_->getBuffer();
    const int slot = buffer.readRequest(nullptr, kReadTryMs);
    if (slot < 0) {
        // A writer holds the text: paint this area when it leaves.
        const std::lock_guard lock(pendingMutex_);
        // The area waits in pending_ until writeFinished calls paintPending.
        pending_.push_back(area);
        return;
    }
    const PaintAccess access(*view_, slot);
    settleWindowStart(slot);
    Position start = 0;
    Position line = 1;
    {
        // The writer's callbacks can change these, so a consistent pair is copied under the lock.
        const std::lock_guard lock(tableMutex_);
        start = windowStart_;
        line = settledLine_;
    }
    // Rows are laid out on the surface painted, which may be the client area before
    // a resize reached the stored size.
    int bottom = surface.height();
    // Each row is stepped through even when it is outside area, so that start and line stay right
    // for the rows above it. For example, with height 100 and line height 16 the rows stand at 84,
    // 68, …, 4 and -12, and the last one shows only in part.
    while (bottom > 0) {
        bottom -= lineHeight_;
        if (bottom + lineHeight_ > area.y && bottom < area.y + area.height)
            paintRow(surface, slot, start, line, bottom);
        const Position newline = buffer.findNewline(slot, start);
        if (newline < 0)
            break;
        start = newline + 1;
        ++line;
    }
    // Text ended before the top edge, so the space above the last row gets the below-text colour.
    if (bottom > 0) {
        surface.setBackground(kBelowTextColour);
        surface.fillRect(0, 0, surface.width(), bottom);
    }
    placeCaret();
}

void ViewWindow::paintRow(Graphics& surface, int slot, Position lineStart, Position lineNumber, int bottom)
{
    TextBuffer& buffer = view_->getBuffer();
    const Position newline = buffer.findNewline(slot, lineStart);
    Position lineEnd = newline < 0 ? buffer.size() : newline;
    // A '\r' before the newline is not shown.
    if (lineEnd > lineStart && buffer.charAt(slot, lineEnd - 1) == '\r')
        --lineEnd;
    const auto shown = static_cast<int>(std::min<Position>(lineEnd - lineStart, kMaxShownBytes));
    // The bytes and one cell past them, where a block that holds the line end shows.
    std::string text = buffer.copyText(slot, lineStart, shown);
    text.push_back(' ');
    std::vector<ColorCell> colours(text.size(),
                                   ColorCell{settings().textForeground.load(), settings().textBackground.load()});
    if (const ViewColoring* coloring = ViewColoring::of(*view_))
        coloring->computeRuns(lineStart, text, ColorDevice::screen, colours);
    const int tabSize = std::max(1, settings().tabsize.load());
    LineLayout layout(text, colours, tabSize);

    const Position blockBegin = view_->getBlockStart();
    const Position blockEnd = view_->getBlockEnd();
    if (view_->hasValidBlockMark() && blockBegin < blockEnd) {
        const int fg = settings().markfg.load();
        const int bg = settings().markbg.load();
        const auto* ascii = dynamic_cast<const AsciiView*>(view_);
        if (settings().columnblock.load() != 0 && ascii) {
            if (lineEnd >= blockBegin && lineStart <= blockEnd) {
                const auto [left, right] = std::minmax(ascii->getMarkBeginColumn(), ascii->getMarkEndColumn());
                // Column marks are 1-based and overlayCells takes 0-based cells. Any row whose
                // byte span touches the block range gets the same columns.
                layout.overlayCells(static_cast<int>(left - 1), static_cast<int>(right - 1), fg, bg);
            }
        } else if (blockEnd > lineStart && blockBegin <= lineEnd) {
            // Block offsets are made relative to the line and clamped to 0..shown+1, which takes
            // in the extra cell. For example, a line starting at 100 with block 95..103 gives
            // cells 0 to 3.
            const auto from = static_cast<int>(std::max<Position>(blockBegin - lineStart, 0));
            const auto to = static_cast<int>(std::min<Position>(blockEnd - lineStart, shown + 1));
            layout.overlayBytes(from, to, fg, bg);
        }
    }

    const int margin = marginWidth();
    selectTextFont(surface, 0);
    // The character cells stand on the row's bottom edge.
    const int baseline = bottom + surface.descent() - 1;
    const int rightEdge = surface.width();
    int x = margin - horizontalOffset_;
    int lastBackground = settings().textBackground.load();
    for (const LineLayout::Run& run : layout.runs()) {
        selectTextFont(surface, run.fontAttributes);
        surface.setForeground(run.foreground);
        surface.setBackground(run.background);
        x = margin - horizontalOffset_ + run.firstCell * cellWidth_;
        const int runWidth = static_cast<int>(run.text.size()) * cellWidth_;
        // Clipping at the margin keeps text scrolled left from drawing over the line numbers;
        // clipping at rightEdge keeps it inside the surface.
        const int left = std::max(x, margin);
        const int right = std::min(x + runWidth, rightEdge);
        if (left < right)
            surface.drawTextCells(x, baseline, Rect{left, bottom, right - left, lineHeight_}, run.text,
                                  cellWidth_);
        x += runWidth;
        lastBackground = run.background;
    }
    // The rest of the row takes the last run's background, so a block that runs past the line end
    // fills out to the right edge.
    if (x < rightEdge) {
        surface.setBackground(lastBackground);
        const int left = std::max(x, margin);
        surface.fillRect(left, bottom, rightEdge - left, lineHeight_);
    }

    if (margin > 0) {
        selectTextFont(surface, 0);
        surface.setForeground(settings().leftMarginfg.load());
        surface.setBackground(settings().leftMarginbg.load());
        std::string cells(static_cast<std::size_t>(marginCells()), ' ');
        if (cells.size() > 1) {
            char number[16];
            // Only the last six characters are kept, so 1234567 shows as 234567. They fill cells 1
            // to 6 between the marker cell and the blank cell.
            std::snprintf(number, sizeof number, "%6u", static_cast<unsigned>(lineNumber));
            cells.replace(1, 6, std::string_view(number).substr(std::string_view(number).size() - 6));
        }
        surface.drawTextCells(0, baseline, Rect{0, bottom, margin, lineHeight_}, cells, cellWidth_);
    }
}

void ViewWindow::placeCaret()
{
    if (!view_ || !focused_)
        return;
    // Row 0 is the bottom row, matching paint. For example, height 100, line height 16 and row 0
    // give y 84.
    const Position row = view_->getLine() - windowStartLine();
    if (row < 0 || row >= windowLines()) {
        hideCaret();
        return;
    }
    const int x = view_->cursorX() - horizontalOffset_;
    const int y = height() - static_cast<int>(row + 1) * lineHeight_;
    // A cursor scrolled under the margin is hidden instead of being drawn over the numbers.
    if (x < marginWidth())
        hideCaret();
    else
        showCaret(x, y, view_->cursorWidth(), lineHeight_);
}

void ViewWindow::sizeChanged(int oldWidth, int oldHeight)
{
    Window::sizeChanged(oldWidth, oldHeight);
    // Rows are placed up from the surface's bottom edge, so a new height moves every row and all
    // of them repaint.
    repaint();
}

bool ViewWindow::focusChanged(bool gained)
{
    // Caret calls are skipped while unfocused, so the caret is placed again as soon as focus
    // returns.
    focused_ = gained;
    if (gained)
        placeCaret();
    else
        hideCaret();
    return true;
}

void ViewWindow::Observer::inserted(TextBuffer&, int, Position position, Position length, Position newlines)
{
    // Runs on the writer's thread; the buffer and slot arguments are not needed for inserts.
    window_.textInserted(position, length, newlines);
}

void ViewWindow::Observer::deleted(TextBuffer& buffer, int slot, Position position, Position length, Position newlines)
{
    window_.textDeleted(buffer, slot, position, length, newlines);
}

void ViewWindow::Observer::writeFinished() { window_.paintPending(); }

void ViewWindow::textInserted(Position position, Position length, Position newlines)
{
    {
        const std::lock_guard lock(tableMutex_);
        // Only text inserted strictly before the first shown line shifts it; text inserted at
        // windowStart_ becomes the start of that row. For example, 5 bytes with 1 newline at 10
        // move a start of 40 to 45 and raise both line counters by 1.
        if (position < windowStart_) {
            windowStart_ += length;
            settledLine_ += newlines;
            windowStartLine_ += newlines;
        }
    }
    repaint();
}

void ViewWindow::textDeleted(TextBuffer& buffer, int slot, Position position, Position length, Position newlines)
{
    {
        const std::lock_guard lock(tableMutex_);
        // A deletion wholly before the first line shifts the offset and both counters back by what
        // was removed.
        if (position + length <= windowStart_) {
            windowStart_ -= length;
            settledLine_ -= newlines;
            windowStartLine_ -= newlines;
        } else if (position < windowStart_) {
            // The first line shown lost its start: show the line the deletion is in.
            const Position pending = windowStartLine_ - settledLine_;
            windowStart_ = buffer.findNewlineBack(slot, position) + 1;
            // Line numbers are 1-based, so the newlines before the new start plus 1 give its line.
            settledLine_ = 1 + buffer.countNewlines(slot, 0, windowStart_);
            windowStartLine_ = settledLine_ + pending;
        }
    }
    repaint();
}

void ViewWindow::paintPending()
{
    std::vector<Rect> areas;
    {
        const std::lock_guard lock(pendingMutex_);
        // The list is taken under the lock and the lock is released before repaint, so a paint
        // that again misses the read lock can add to pending_.
        areas.swap(pending_);
    }
    for (const Rect& area : areas)
        repaint(area);
}

}  // namespace zav
