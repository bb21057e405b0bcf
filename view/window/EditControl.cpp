/*
 * Builds an editing control around one text buffer: a view window, two scroll bars, a bytes-info
 * bar, a command queue, and the view with its coloring. Key presses and left clicks become
 * commands on the queue. The queue's thread then calls execute, which runs them on the view and
 * posts kAfterCommand back, where the user-interface thread brings the cursor into view and
 * updates the scroll bars. Repaint requests reach the view window only for the current view.
 * Destruction stops the queue and waits for queueEnded before the view and coloring go away.
 */
#include "view/window/EditControl.h"

#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "commands/CommandQueue.h"
#include "commands/KeyBindingTable.h"
#include "commands/KeyHandler.h"
#include "syntax/ViewColoring.h"
#include "toolkit/Scrollbar.h"
#include "view/AsciiView.h"
#include "view/window/BytesInfo.h"
#include "view/window/LineLayout.h"
#include "view/window/ViewWindow.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace zav {

EditControl::EditControl(AWindow* parent, TextBuffer& buffer, int x, int y, int width, int height)
    : Window(parent, "", 0, x, y, width, height),
      buffer_(buffer),
      viewWindow_(std::make_unique<ViewWindow>(this, 0, kScrollbarSize, width - kScrollbarSize,
                                               height - kScrollbarSize)),
      vertical_(std::make_unique<Scrollbar>(this, 0, width - kScrollbarSize, kScrollbarSize, kScrollbarSize,
                                            height - kScrollbarSize)),
      horizontal_(std::make_unique<Scrollbar>(this, 0, 0, 0, width - kScrollbarSize, kScrollbarSize)),
      bytesInfo_(std::make_unique<BytesInfo>(this, 0, 0, 1, 1))
{
    // The queue first: the view may ask for commands as soon as it exists.
    queue_ = CommandQueue::launch(*this);
    if (!queue_)
        std::abort();  // without a thread for its commands the control cannot work
    view_ = std::make_unique<AsciiView>(this, buffer_, nullptr, viewWindow_->metrics());
    coloring_ = std::make_unique<ViewColoring>(*view_);
    viewWindow_->setView(view_.get());
    viewWindow_->addKeyListener(this);
    viewWindow_->addMouseListener(this);
    addScrollbarListener(this);
    for (Window* child : {static_cast<Window*>(viewWindow_.get()), static_cast<Window*>(vertical_.get()),
                          static_cast<Window*>(horizontal_.get())})
        child->setVisible(true);
    // The queue is enabled only after view_ is set, because execute dereferences view_ for every
    // command it runs.
    queue_->enableQueue();
    updateScrollbars();
}

// This order matters. The queue's thread must be gone before the view it calls into is destroyed.
// The coloring, built on *view_, is released before the view.
EditControl::~EditControl()
{
    queue_->stopQueue(false);
    queueGone_.wait();
    viewWindow_->setView(nullptr);
    coloring_.reset();
    view_.reset();
}

// Called on the queue's thread when it finishes. This releases the wait in the destructor.
void EditControl::queueEnded(bool) { queueGone_.set(); }

void EditControl::sizeChanged(int oldWidth, int oldHeight)
{
    Window::sizeChanged(oldWidth, oldHeight);
    // The hex view has the bytes-info bar along the bottom.
    const bool hex = currentView() && currentView()->isHexView();
    // Heights grow upward from the bottom edge, as the row formula in mouseEvent also assumes. For
    // example, at 400x300 with no hex view: w is 384 and h is 284, the horizontal bar sits at
    // (0,0), the view window at (0,16), and the vertical bar at (384,16).
    const int strip = hex ? bytesInfo_->preferredHeight() : 0;
    bytesInfo_->setPosition(0, 0);
    // The max(1, ...) keeps every size positive, even for a hidden bar or a very small control.
    bytesInfo_->setSize(std::max(1, width()), std::max(1, strip));
    bytesInfo_->setVisible(hex);
    const int w = std::max(1, width() - kScrollbarSize);
    const int h = std::max(1, height() - kScrollbarSize - strip);
    viewWindow_->setPosition(0, strip + kScrollbarSize);
    viewWindow_->setSize(w, h);
    vertical_->setPosition(w, strip + kScrollbarSize);
    vertical_->setSize(kScrollbarSize, h);
    horizontal_->setPosition(0, strip);
    horizontal_->setSize(w, kScrollbarSize);
    updateScrollbars();
}

bool EditControl::focusChanged(bool gained)
{
    if (gained)
        viewWindow_->setFocus();
    return true;
}

EventResult EditControl::keyEvent(const KeyEvent& event)
{
    return handleKey(keyBindings(), *queue_, event.modifiers, event.key) ? EventResult::consumed
                                                                          : EventResult::notConsumed;
}

EventResult EditControl::mouseEvent(const MouseEvent& event)
{
    ViewWindow& window = *viewWindow_;
    if (event.type == MouseEventType::kWheel) {
        // Positive is away from the user: towards the start of the text.
        window.scrollUp(event.position.y);
        updateScrollbars();
        return EventResult::consumed;
    }
    if (event.button != MouseButton::kLeft || event.type != MouseEventType::kDown)
        return EventResult::notConsumed;
    window.setFocus();
    // Rows count down from the top. For example, with height 200 and line height 20, y 199 gives
    // row 0 and y 150 gives (200 - 1 - 150) / 20 = 2.
    const int row = (window.height() - 1 - event.position.y) / window.lineHeight();
    const Position line = window.windowStartLine() + std::max(0, row);
    if (line > view_->lineCount())
        return EventResult::consumed;  // below the text: the cursor stays
    // For example, with margin 40, offset 0 and cells 8 wide, x 75 gives (75 - 40) / 8 = 4, sent
    // as column 5.
    const int cell = std::max(0, event.position.x - window.marginWidth() + window.horizontalOffset()) /
                     window.metrics().cellWidth();
    // Sent as script text through the queue, so the move happens on the queue's thread like any
    // other command.
    queue_->enqueueCommand("jumpToLine( " + std::to_string(line) + " ); setCursorColumn( " +
                           std::to_string(cell + 1) + " );");
    return EventResult::consumed;
}

void EditControl::scrollbarEvent(const ScrollbarEvent& event)
{
    // Paging keeps one line of overlap: with 30 window lines a page moves 29. It never moves less
    // than 1.
    const int page = std::max(1, viewWindow_->windowLines() - 1);
    const int cell = viewWindow_->metrics().cellWidth();
    switch (event.code) {
    case ScrollCode::kLineDown: viewWindow_->scrollDown(1); break;
    case ScrollCode::kLineUp: viewWindow_->scrollUp(1); break;
    case ScrollCode::kPageDown: viewWindow_->scrollDown(page); break;
    case ScrollCode::kPageUp: viewWindow_->scrollUp(page); break;
    // A horizontal line step is one cell wide. A horizontal page is half the window width.
    case ScrollCode::kLineRight: viewWindow_->setHorizontalOffset(viewWindow_->horizontalOffset() + cell); break;
    case ScrollCode::kLineLeft: viewWindow_->setHorizontalOffset(viewWindow_->horizontalOffset() - cell); break;
    case ScrollCode::kPageRight:
        viewWindow_->setHorizontalOffset(viewWindow_->horizontalOffset() + viewWindow_->width() / 2);
        break;
    case ScrollCode::kPageLeft:
        viewWindow_->setHorizontalOffset(viewWindow_->horizontalOffset() - viewWindow_->width() / 2);
        break;
    case ScrollCode::kVerticalThumbTrack:
    // Thumb positions are applied directly, both while dragging and on release.
    case ScrollCode::kVerticalThumbReleased: viewWindow_->scrollToLine(event.position); break;
    case ScrollCode::kHorizontalThumbTrack:
    case ScrollCode::kHorizontalThumbReleased: viewWindow_->setHorizontalOffset(event.position); break;
    default: break;
    }
    updateScrollbars();
}

void EditControl::updateScrollbars()
{
    const int lines = static_cast<int>(std::max<Position>(1, view_->lineCount()));
    vertical_->setValues(static_cast<int>(viewWindow_->windowStartLine()), 1, lines, viewWindow_->windowLines());
    // The horizontal range is fixed at the widest line layout allows, not the longest line in the
    // text.
    const int textWidth = LineLayout::kMaxCells * viewWindow_->metrics().cellWidth();
    horizontal_->setValues(viewWindow_->horizontalOffset(), 0, textWidth,
                           std::max(1, viewWindow_->width() - viewWindow_->marginWidth()));
}

std::intptr_t EditControl::userRequest(int kind, void* datum)
{
    // Only kAfterCommand is handled here, on the user-interface thread. Other requests go to
    // Window.
    if (kind != kAfterCommand)
        return Window::userRequest(kind, datum);
    viewWindow_->makeCursorVisible();
    updateScrollbars();
    return 0;
}

NodePtr EditControl::execute(const std::string& name, VariableTable& arguments, Evaluator& evaluator,
                             int builtinNumber)
{
    // Runs on the queue's thread. The bytes-info bar is updated here, and the scroll bars only
    // through the posted request.
    NodePtr result = view_->execute(name, arguments, evaluator, builtinNumber);
    showBytesInfo();
    // The cursor may have moved or the text grown: the window follows on its thread.
    postUserRequest(*this, kAfterCommand, nullptr);
    return result;
}

void EditControl::showBytesInfo()
{
    View* view = currentView();
    if (!view || !view->isHexView())
        return;
    ByteValues values;
    // Asks for as many bytes as ByteValues holds, starting at the cursor. Near the end of the text
    // fewer may come back, and the rest of values keeps its initial contents.
    const std::string bytes = view->getText(view->getPosition(), static_cast<Position>(values.bytes.size()));
    std::copy(bytes.begin(), bytes.end(), values.bytes.begin());
    bytesInfo_->setBytes(values);
}

void EditControl::repaintRange(View& view, int, Position from, Position to)
{
    // Requests about any view other than the current one are ignored.
    if (&view == currentView())
        viewWindow_->repaintPositions(from, to);
}

void EditControl::repaintFrom(View& view, int, Position from, Position)
{
    // Views ask for this on every edit, before the window hears of it: the window
    // repaints the rows the edit moved or changed itself, so only the row where
    // it began is named here.
    if (&view == currentView())
        viewWindow_->repaintPositions(from, from);
}

// The flag is ignored. Every line is invalidated.
void EditControl::refresh(bool) { viewWindow_->invalidateLines(); }

View* EditControl::currentView() const { return view_.get(); }

void EditControl::executeCommand(std::string_view text) { queue_->enqueueCommand(std::string(text)); }

void EditControl::setScreenUpdate(bool active)
{
    // The counter counts suspensions. For example, two calls with false raise it to 2. The first
    // call with true brings it to 1 and nothing repaints. The second call with true brings it to
    // 0, and all lines are invalidated to repaint what was skipped.
    if (active) {
        if (screenUpdateOff_.fetch_sub(1) == 1)
            viewWindow_->invalidateLines();
    } else {
        screenUpdateOff_.fetch_add(1);
    }
}

// Returns the suspension depth, not a 0/1 switch. An extra call with true can make it negative,
// which isScreenUpdateOn still treats as on.
int EditControl::getScreenUpdate() const { return screenUpdateOff_.load(); }

bool EditControl::isScreenUpdateOn() const { return screenUpdateOff_.load() <= 0; }

}  // namespace zav
