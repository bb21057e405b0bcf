#pragma once

#include "buffer/BufferObserver.h"
#include "buffer/Position.h"
#include "toolkit/Window.h"
#include "view/FixedCellMetrics.h"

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
// Threads: painting, scrolling and the caret belong to the user-interface thread,
// which never waits for the buffer: a paint tries the read lock for kReadTryMs and
// otherwise keeps its area and paints it when the writer leaves. Buffer events
// arrive on the writer's thread and only move the window's first line and mark
// areas for painting.
class ViewWindow : public Window {
public:
    static constexpr int kReadTryMs = 100;
    // A line shows at most this many of its bytes.
    static constexpr int kMaxShownBytes = 999;
    static constexpr int kBelowTextColour = 0xFFFFFF;
    static constexpr int kSuspendedColour = 0xCCCCCC;

    ViewWindow(AWindow* parent, int x, int y, int width, int height);
    ~ViewWindow() override;
    ViewWindow(const ViewWindow&) = delete;
    ViewWindow& operator=(const ViewWindow&) = delete;

    // Shows another view (null: none) from its first line; the view must measure
    // with metrics() and outlive its time here.
    void setView(View* view);
    View* view() const { return view_; }
    // The font's cells, for the views this window shows: the left offset is the
    // margin's width.
    const PixelMetrics& metrics() const { return *metrics_; }
    int lineHeight() const { return lineHeight_; }
    // The width of the left margin in pixels.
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
    // Paints every row again (the view's lines may have changed).
    void invalidateLines();
    // Areas waiting for a writer to leave the buffer.
    std::size_t pendingCount() const;

    // --- Window -------------------------------------------------------------------------
    void paint(const Rect& area, Graphics& surface) override;
    bool focusChanged(bool gained) override;
    // Rows are laid out from the top edge: a new size moves every row.
    void sizeChanged(int oldWidth, int oldHeight) override;

private:
    // The window's place in the buffer's windows list.
    class Observer : public BufferObserver {
    public:
        explicit Observer(ViewWindow& window) : window_(window) {}
        void inserted(TextBuffer& buffer, int slot, Position position, Position length, Position newlines) override;
        void deleted(TextBuffer& buffer, int slot, Position position, Position length, Position newlines) override;
        void writeFinished() override;

    private:
        ViewWindow& window_;
    };

    // Buffer events (the writer's thread).
    void textInserted(Position position, Position length, Position newlines);
    void textDeleted(TextBuffer& buffer, int slot, Position position, Position length, Position newlines);
    void paintPending();
    void measureFont();
    void selectTextFont(Graphics& surface, int fontAttributes) const;
    // Brings windowStart_ to the line windowStartLine_ names (under a read slot).
    void settleWindowStart(int slot);
    void paintRow(Graphics& surface, int slot, Position lineStart, Position lineNumber, int bottom);
    void placeCaret();

    View* view_ = nullptr;
    Observer observer_{*this};
    std::unique_ptr<FixedCellMetrics> metrics_;
    int cellWidth_ = 8;
    int lineHeight_ = 16;
    int horizontalOffset_ = 0;
    bool suspended_ = false;
    bool focused_ = false;

    // The first line shown: windowStartLine_ is what scrolling asks for; windowStart_
    // is the start of line settledLine_, brought to windowStartLine_ by the next paint.
    mutable std::mutex tableMutex_;
    Position windowStartLine_ = 1;
    Position settledLine_ = 1;
    Position windowStart_ = 0;

    mutable std::mutex pendingMutex_;
    std::vector<Rect> pending_;
};

}  // namespace zav
