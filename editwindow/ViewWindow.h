#pragma once

#include "buffer/BufferObserver.h"
#include "buffer/Position.h"
#include "toolkit/Window.h"
#include "view/FixedCellMetrics.h"
#include "editwindow/CellFont.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace zav {

class View;

// The pane that paints a view of a buffer: one row per line from the window's
// first line, a left margin with line numbers, the colours the view's syntax
// colouring gives, the block on top, and the caret. It scrolls by moving pixels
// and keeps the cursor on screen when asked.
//
// The line table holds the start of the line on each row (at most kMaxRows), so
// that a paint reads only the rows it draws, a scroll lays out only the rows it
// uncovers, and an edit repaints only the rows it changed.
//
// Threads: painting, scrolling and the caret belong to the user-interface thread,
// which never waits for the buffer: a paint tries the read lock for kReadTryMs and
// otherwise keeps its area and paints it when the writer leaves. A paint holds its
// read slot from the first row to the last, so it never shows half an edit. Buffer
// events arrive on the writer's thread and only update the table and mark rows;
// the rows become areas to paint on the user-interface thread, so that a scroll
// in between cannot send a repaint to the wrong row.
class ViewWindow : public Window {
public:
    static constexpr int kReadTryMs = 100;
    static constexpr int kMaxRows = 300;
    static constexpr int kBelowTextColour = 0xFFFFFF;
    static constexpr int kSuspendedColour = 0xCCCCCC;

    // A row of the line table, for checks and the snapshot dump: its top edge in
    // pixels from the window's top, its height, and the start of its line, or
    // kPastEnd below the last line (kUnknown: not laid out yet).
    struct Row {
        static constexpr Position kPastEnd = -1;
        static constexpr Position kUnknown = -2;
        int top = 0;
        int height = 0;
        Position start = kUnknown;
    };

    ViewWindow(AWindow* parent, int x, int y, int width, int height);
    ~ViewWindow() override;
    ViewWindow(const ViewWindow&) = delete;
    ViewWindow& operator=(const ViewWindow&) = delete;

    // Shows another view (null: none) from its first line; the view must measure
    // with metrics() (a text view) and outlive its time here. A hex view gets the
    // hex font's cell width.
    void setView(View* view);
    View* view() const { return view_; }
    // The text font's cells, for text views: the left offset is the margin's width.
    const PixelMetrics& metrics() const { return *metrics_; }
    // The font of the view shown now.
    const CellFont& font() const { return view_ && isHex_ ? hexFont_ : textFont_; }
    int lineHeight() const { return font().lineHeight; }
    // The width of the left margin in pixels (none for a hex view).
    int marginWidth() const;

    // While suspended, a paint only fills its area with kSuspendedColour.
    void setPaintingSuspended(bool suspended);

    // --- Scrolling (user-interface thread) -----------------------------------------
    void scrollDown(int lines);
    void scrollUp(int lines);
    void scrollToLine(Position line);
    void setHorizontalOffset(int pixels);
    int horizontalOffset() const { return horizontalOffset_; }
    // Scrolls so that the cursor's cell is on screen.
    void makeCursorVisible();
    // The line shown on the top row (1-based) and the rows that fit wholly (at least 1).
    Position windowStartLine() const;
    int windowLines() const;

    // --- Repainting (any thread) ------------------------------------------------------
    // Lays every row out again and paints it (the view's lines may have changed).
    void invalidateLines();
    // Paints the rows whose lines hold any of the positions from ... to again.
    void repaintPositions(Position from, Position to);
    // Areas waiting for a writer to leave the buffer.
    std::size_t pendingCount() const;
    // The rows the table holds now.
    std::vector<Row> lineTable() const;
    // The width in pixels of the widest line painted since the view was set, margin
    // included: the horizontal scroll bar's extent.
    int widestLine() const { return widestLine_.load(std::memory_order_relaxed); }
    // Rows painted since the window was made (for checks and benchmarks).
    std::uint64_t paintedRows() const { return paintedRows_.load(std::memory_order_relaxed); }

    // --- Window -------------------------------------------------------------------------
    void paint(const Rect& area, Graphics& surface) override;
    bool focusChanged(bool gained) override;
    // Rows are laid out from the top edge: a new size moves every row.
    void sizeChanged(int oldWidth, int oldHeight) override;
    std::intptr_t userRequest(int kind, void* datum) override;

private:
    // The window's place in the buffer's windows list.
    class Observer : public BufferObserver {
    public:
        explicit Observer(ViewWindow& window) : window_(window) {}
        void inserted(TextBuffer& buffer, int slot, Position position, Position length, Position newlines) override;
        void deleted(TextBuffer& buffer, int slot, Position position, Position length, Position newlines) override;
        void overwritten(TextBuffer& buffer, int slot, Position position, Position length) override;
        void writeFinished() override;

    private:
        ViewWindow& window_;
    };

    // Posted to the window: turn marked rows and pending areas into areas to paint.
    static constexpr int kFlushRepaints = 0x5A01;

    // Buffer events (the writer's thread, table guard not held).
    void textInserted(TextBuffer& buffer, int slot, Position position, Position length, Position newlines);
    void textDeleted(TextBuffer& buffer, int slot, Position position, Position length, Position newlines);
    void textOverwritten(TextBuffer& buffer, int slot, Position position, Position length);

    // --- Under tableMutex_ ---
    // The row count for the window's height.
    int rowCapacity() const;
    // The last laid-out row whose line starts at or before p; -1 when p is before the
    // window or no row is laid out.
    int rowOf(Position p) const;
    // rowOf, but -1 also when p lies below the last row's line (read through the
    // writer's slot).
    int rowHolding(TextBuffer& buffer, int slot, Position p) const;
    // Whether rows show their line numbers (an edit above the window changes them).
    bool lineNumbersShown() const;
    // Marks rows from ... to (inclusive, clamped) for repainting.
    void markRows(int from, int to);
    // Forgets the layout of the rows after `row` and marks them and `row` for repainting.
    void relayoutFrom(int row);
    // Brings the first row to windowStartLine_ and lays out every unknown row (under
    // a read slot).
    void layOutRows(int slot);

    // Sends marked rows and pending areas to be painted: at once on the
    // user-interface thread, else by a posted request.
    void requestFlush();
    void flushRepaints();
    Rect rowRect(int row) const;
    void placeCaret();

    View* view_ = nullptr;
    bool isHex_ = false;
    Observer observer_{*this};
    CellFont textFont_;
    CellFont hexFont_;
    std::unique_ptr<FixedCellMetrics> metrics_;
    int horizontalOffset_ = 0;
    bool suspended_ = false;
    bool focused_ = false;
    std::atomic<std::uint64_t> paintedRows_{0};
    std::atomic<int> widestLine_{0};

    // The line table. windowStartLine_ is the line scrolling asks for on the top row;
    // windowStart_ is the start of line settledLine_, brought to windowStartLine_ by
    // the next paint. rows_[i] is the start of line windowStartLine_ + i once laid out.
    mutable std::mutex tableMutex_;
    Position windowStartLine_ = 1;
    Position settledLine_ = 1;
    Position windowStart_ = 0;
    std::vector<Position> rows_;
    std::vector<char> dirty_;  // rows to paint again, moved along with the table
    bool dirtyAll_ = false;

    mutable std::mutex pendingMutex_;
    std::vector<Rect> pending_;  // areas a paint could not read the text for
    std::vector<Rect> due_;      // such areas after the writer left, to be painted
    std::atomic<bool> flushPosted_{false};
};

}  // namespace zav
