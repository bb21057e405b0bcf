/*
 * Moves a view window and its cursor together a page or a line at a time, and appends a text dump
 * of the window's rows to a file. The paging functions compare the window's first line before and
 * after ViewWindow::scrollDown or scrollUp, then move the View's cursor with moveCursorToLine,
 * which keeps the cursor's x. appendSnapshot walks line starts from the window's first line with
 * View::moveLines while it holds a ReadAccess on the buffer.
 */
#include "editwindow/ViewPaging.h"

#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "view/View.h"
#include "editwindow/ViewWindow.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace zav {

namespace {

// Puts the cursor on a line, at the x it has now.
void moveCursorToLine(View& view, Position line)
{
    // The x is read before jumpToLine moves the cursor; the line is clamped to 1..lineCount, and
    // to 1 for an empty text.
    const int x = view.cursorX();
    view.jumpToLine(std::clamp<Position>(line, 1, std::max<Position>(1, view.lineCount())));
    view.placeAtX(x);
}

// Scrolls by lines (negative: up) and takes the cursor along on its row; when the
// window could not go the whole way, the cursor goes to the line at the end.
void page(ViewWindow& window, View& view, int lines)
{
    const Position before = window.windowStartLine();
    const Position row = std::clamp<Position>(view.getLine() - before, 0, window.windowLines() - 1);
    window.scrollDown(lines);
    const Position after = window.windowStartLine();
    if (std::abs(after - before) < std::abs(lines))
        moveCursorToLine(view, lines > 0 ? view.lineCount() : 1);
    else
        moveCursorToLine(view, after + row);
}

}  // namespace

// With 30 rows shown a page is 29 lines, so one line stays in view; a one-row window still moves
// one line.
void pageDown(ViewWindow& window, View& view) { page(window, view, std::max(1, window.windowLines() - 1)); }

void pageUp(ViewWindow& window, View& view) { page(window, view, -std::max(1, window.windowLines() - 1)); }

void screenLineDown(ViewWindow& window, View& view)
{
    window.scrollDown(1);
    // The cursor moves only when it scrolled off the top; otherwise it stays where it is.
    if (view.getLine() < window.windowStartLine())
        moveCursorToLine(view, window.windowStartLine());
}

void screenLineUp(ViewWindow& window, View& view)
{
    window.scrollUp(1);
    const Position last = window.windowStartLine() + window.windowLines() - 1;
    if (view.getLine() > last)
        moveCursorToLine(view, last);
}

bool appendSnapshot(const ViewWindow& window, View& view, const std::string& fileName)
{
    // Opened for appending; the unique_ptr closes the file on every return.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "a"), &std::fclose);
    if (!file)
        return false;
    const Position firstLine = window.windowStartLine();
    const int lines = window.windowLines();
    const Position windowStart = view.lineStartOf(firstLine);
    const Position cursorLine = view.getLine();
    std::fprintf(file.get(), "\n--------------\n");
    std::fprintf(file.get(),
                 "windowLines: %d, windowStart: %d, windowStartLine: %d, cursorLine: %d, lineStart: %d, "
                 "linePosIsInvalid: %d\n",
                 lines, static_cast<int>(windowStart), static_cast<int>(firstLine), static_cast<int>(cursorLine),
                 static_cast<int>(view.getLineStart()), 0);
    // The read slot is held for the whole walk, so line starts cannot change while rows are
    // written.
    ReadAccess access(view.getBuffer());
    Position start = windowStart;
    bool pastEnd = false;
    // Two rows beyond the window's rows are written as well.
    for (int row = 0; row < lines + 2; ++row) {
        // Tops in the window's coordinates (from its bottom edge); -1000 past the text.
        const int top = pastEnd ? -1000 : window.height() - row * window.lineHeight();
        std::fprintf(file.get(), "[(%02d) %03d, %04d] ", row, top, static_cast<int>(start));
        // moveLines takes the count by reference; a count of 0 on return means no further line was
        // reached, and from then on each row's top is written as -1000.
        Position one = 1;
        const Position next = view.moveLines(access.slot(), start, one);
        pastEnd = pastEnd || one == 0;
        start = next;
    }
    std::fprintf(file.get(), "\n");
    // ferror reports any write that failed before the file is closed.
    return std::ferror(file.get()) == 0;
}

}  // namespace zav
