/*
 * Builds an editor pane from a view window, two scroll bars and a bytes bar, and runs its commands
 * on a CommandQueue thread. When loading ends, the loader's thread posts a request, and
 * createViews then makes the text and hex views on the window's thread and enables the queue. Each
 * command string passes through setExecuting: at its start the cursor is noted, and at its end
 * afterCommand gathers flags into afterFlags_ and posts one kAfterCommand request that scrolls and
 * updates the scroll bars and status. The destructor stops the queue and serves window requests
 * until queueEnded sets queueGone_.
 */
#include "editwindow/EditControl.h"

#include "base/UserInterface.h"
#include "buffer/BufferRegistry.h"
#include "buffer/TextBuffer.h"
#include "commands/BuiltinCommands.h"
#include "commands/CommandCall.h"
#include "commands/CommandQueue.h"
#include "commands/KeyBindingTable.h"
#include "commands/KeyHandler.h"
#include "commands/MacroCommands.h"
#include "commands/ZCommonCommands.h"
#include "state/EditorSettings.h"
#include "syntax/ViewColoring.h"
#include "toolkit/PopupWindow.h"
#include "toolkit/RequestQueue.h"
#include "toolkit/Scrollbar.h"
#include "toolkit/Toolkit.h"
#include "view/AsciiView.h"
#include "editwindow/BytesInfo.h"
#include "view/HeadlessControl.h"
#include "view/HeadlessHolder.h"
#include "view/HexView.h"
#include "view/InfoBar.h"
#include "editwindow/EditControlCommands.h"
#include "editwindow/LineLayout.h"
#include "editwindow/ViewMouse.h"
#include "editwindow/ViewWindow.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace zav {

namespace {

// How far the pointer may move from where a pop-up window opened before it closes.
constexpr int kPopupReach = 10;
// Horizontal scrolling by the scroll bar's arrows.
constexpr int kHorizontalLine = 10;

}  // namespace

// Children get provisional places here; layout moves them once a view exists. The view window
// starts one scroll-bar height up, above the horizontal bar at y 0.
EditControl::EditControl(AWindow* parent, TextBuffer& buffer, int x, int y, int width, int height, InfoBar* infoBar)
    : Window(parent, "", 0, x, y, width, height),
      buffer_(buffer),
      infoBar_(infoBar),
      id_(takeControlId()),
      viewWindow_(std::make_unique<ViewWindow>(this, 0, kScrollbarSize, width - kScrollbarSize,
                                               height - kScrollbarSize)),
      vertical_(std::make_unique<Scrollbar>(this, 0, width - kScrollbarSize, kScrollbarSize, kScrollbarSize,
                                            height - kScrollbarSize)),
      horizontal_(std::make_unique<Scrollbar>(this, 0, 0, 0, width - kScrollbarSize, kScrollbarSize)),
      bytesInfo_(std::make_unique<BytesInfo>(this, 0, 0, 1, 1))
{
    // A buffer of the registry stays alive while the control shows it.
    bufferRegistry().registerBuffer(this, buffer_);
    // The queue's thread starts now, but commands queued before the views exist wait until
    // createViews enables the queue.
    queue_ = CommandQueue::launch(*this);
    if (!queue_)
        std::abort();  // without a thread for its commands the control cannot work
    macros_ = std::make_unique<MacroCommands>(*queue_);
    commands_ = std::make_unique<EditControlCommands>(*this);
    // The mouse handler calls back into the control: a cursor move brings the caret on screen and
    // refreshes the bytes bar, and a pointer move may close the pop-up.
    mouse_ = std::make_unique<ViewMouse>(*viewWindow_, *this, *this, id_,
                                         ViewMouse::Hooks{[this] { cursorMovedByMouse(); },
                                                          [this](Point pointer) { closePopupWindow(pointer); }});
    viewWindow_->addKeyListener(this);
    viewWindow_->addMouseListener(mouse_.get());
    addScrollbarListener(this);
    for (Window* child : {static_cast<Window*>(viewWindow_.get()), static_cast<Window*>(vertical_.get()),
                          static_cast<Window*>(horizontal_.get())})
        child->setVisible(true);
    // The observer is added before loaded() is checked, so a load that ends between the two still
    // reaches one of the paths; loadSeen_ lets only the first of the constructor and LoadWatch
    // create the views.
    buffer_.addLoadObserver(&loadWatch_);
    // A buffer that has loaded already is shown at once; else the load's end shows it.
    if (buffer_.loaded() && !loadSeen_.exchange(true))
        createViews(buffer_.longLines());
}

// The load observer goes first so that the loader stops calling into this control, and the
// registry buffers are released last, after every view over them is gone.
EditControl::~EditControl()
{
    buffer_.removeLoadObserver(&loadWatch_);
    // Asks the queue to end; queueEnded, called when it has, sets queueGone_.
    queue_->stopQueue(false);
    // A command may be waiting for this thread (a dialog, a scroll): serve it, so
    // that the queue can end.
    while (!queueGone_.wait(10)) {
        if (Toolkit::running())
            Toolkit::instance().requests().runPending();
    }
    popup_.reset();
    // The window's view and current_ are cleared before the views they point to are destroyed.
    viewWindow_->setView(nullptr);
    current_.store(nullptr);
    coloring_.reset();
    text_.reset();
    hex_.reset();
    bufferRegistry().releaseBuffers(this);
}

// --- Loading -----------------------------------------------------------------------------

void EditControl::LoadWatch::loaded(bool, bool reloaded)
{
    // The views are made on the window's thread; the long-lines flag is the buffer's.
    if (reloaded)
        postUserRequest(control_, kReloaded, nullptr);
    else if (!control_.loadSeen_.exchange(true))
        postUserRequest(control_, kLoaded, nullptr);
}

// Runs on the window thread, from the constructor or a kLoaded request, and loadSeen_ limits it to
// once per control. The views are stored before viewsCreated_ is published with release order, so
// a thread that reads viewsCreated() as true also sees text_ and hex_.
void EditControl::createViews(bool longLines)
{
    text_ = std::make_unique<AsciiView>(this, buffer_, infoBar_, viewWindow_->metrics());
    coloring_ = std::make_unique<ViewColoring>(*text_);
    hex_ = std::make_unique<HexView>(this, buffer_, infoBar_, viewWindow_->metrics().cellWidth());
    // Lines too long for the text view are read in the hex view.
    View* first = longLines ? static_cast<View*>(hex_.get()) : text_.get();
    current_.store(first, std::memory_order_release);
    viewWindow_->setView(first);
    viewsCreated_.store(true, std::memory_order_release);
    layout();
    if (infoBar_)
        infoBar_->setStatus(first->statusText());
    // The commands that came while the text was loading run now.
    queue_->enableQueue();
}

// --- Commands ------------------------------------------------------------------------------

NodePtr EditControl::execute(const std::string& name, VariableTable& arguments, Evaluator& evaluator,
                             int builtinNumber)
{
    // Each command starts with the view's marked range cleared.
    View* view = currentView();
    if (view)
        view->clearMarkedRange();
    {
        CommandCall call(name, arguments, evaluator, builtinNumber);
        if (view) {
            // The control's own commands come first, then macro commands, and only then the view;
            // with no views yet, only macro and common commands can run.
            if (std::optional<NodePtr> result = commands_->answer(call))
                return std::move(*result);
        }
        if (MacroCommands::answers(call.number()))
            return macros_->execute(call);
    }
    if (!view)
        return commonCommands().execute(name, arguments, evaluator, builtinNumber);
    NodePtr result = view->execute(name, arguments, evaluator, builtinNumber);
    // A conversion replaces the text without telling the views: the other one
    // starts afresh too.
    static const int convertNumber = findBuiltinCommand("convertBufferFromUnicode")->number;
    if (builtinNumber == convertNumber || (builtinNumber < 0 && name == "convertBufferFromUnicode")) {
        text_->resync();
        hex_->resync();
    }
    return result;
}

void EditControl::setExecuting(bool executing)
{
    ZCommandExecutor::setExecuting(executing);
    // Before the views exist only the base executor hears of a command string.
    if (!viewsCreated())
        return;
    text_->setExecuting(executing);
    hex_->setExecuting(executing);
    if (executing)
        currentView()->rememberCursor();
    else
        afterCommand();
}

// Runs on the queue's thread when a command string ends; the window work it needs is posted, not
// done here.
void EditControl::afterCommand()
{
    View& view = *currentView();
    const Position cursor = view.getPosition();
    // A block the cursor left goes, unless blocks persist or marking goes on.
    if (settings().persistentblocks.load() == 0 && !view.isMarking() && view.getBlockStart() != -1 &&
        cursor != view.getBlockStart() && cursor != view.getBlockEnd())
        view.resetMark();
    if (view.highlightPosition() != -1 && cursor != view.highlightValue())
        view.clearHighlight();
    int flags = kAnyCommand;
    if (view.cursorChanged())
        flags |= kCursorMoved;
    // exchange consumes the flag, so a view switch is reported to one command string only.
    if (viewChanged_.exchange(false))
        flags |= kViewChanged;
    showBytesInfo();
    requestAfterCommand(flags);
}

void EditControl::showBytesInfo()
{
    View* view = currentView();
    if (!view || !view->isHexView())
        return;
    ByteValues values;
    // Asks for as many bytes as ByteValues holds, starting at the cursor; if getText returns
    // fewer, the remaining bytes keep ByteValues' initial value.
    const std::string bytes = view->getText(view->getPosition(), static_cast<Position>(values.bytes.size()));
    std::copy(bytes.begin(), bytes.end(), values.bytes.begin());
    bytesInfo_->setBytes(values);
}

// Example: a pending request already carries flags 1 and a second string ends with 3; afterFlags_
// becomes 3 and nothing new is posted, and userRequest later takes 3 and resets the flags to 0.
void EditControl::requestAfterCommand(int flags)
{
    // One request at a time: commands that end before the window thread got to the
    // last one add their flags to it.
    if (afterFlags_.fetch_or(flags) == 0)
        postUserRequest(*this, kAfterCommand, nullptr);
}

void EditControl::afterCommandShown(int flags)
{
    View* view = currentView();
    // While screen update is off nothing is scrolled; setScreenUpdate asks again when it comes
    // back on.
    if (!view || !isScreenUpdateOn())
        return;
    if (flags & kViewChanged)
        viewWindow_->invalidateLines();
    const Position line = view->getLine();
    const Position first = viewWindow_->windowStartLine();
    const bool offScreen = line < first || line >= first + viewWindow_->windowLines();
    if ((flags & (kCursorMoved | kViewChanged)) != 0 || offScreen)
        viewWindow_->makeCursorVisible();
    updateScrollbars();
    if (viewWindow_->hasFocus() && infoBar_)
        infoBar_->setStatus(view->statusText());
}

void EditControl::switchView(View& view)
{
    View* old = currentView();
    if (&view != old) {
        // The new view takes over the old view's position, so the cursor stays on the same text.
        view.jumpToPosition(old->getPosition());
        current_.store(&view, std::memory_order_release);
    }
    viewChanged_.store(true);
    // The lambda captures view by reference, and the wait for the window thread keeps view in
    // scope while it runs.
    userInterface().sendRequest([&] {
        viewWindow_->setView(&view);
        layout();
    });
    // The hook gets 1 for the hex view and 0 for the text view; executeCommand drops it when no
    // script defines it.
    executeCommand(&view == hex_.get() ? "viewChanged(1);" : "viewChanged(0);");
}

// --- Window ------------------------------------------------------------------------------------

std::intptr_t EditControl::userRequest(int kind, void* datum)
{
    switch (kind) {
    // exchange(0) takes the gathered flags and lets requestAfterCommand post again.
    case kAfterCommand: afterCommandShown(afterFlags_.exchange(0)); return 0;
    case kLoaded: createViews(buffer_.longLines()); return 0;
    case kReloaded:
        // A reload before the views exist needs nothing here, because createViews reads the new
        // text.
        if (viewsCreated()) {
            // The reload replaced the text without telling anyone.
            text_->resync();
            hex_->resync();
            refresh(true);
            // The cursor returns to the start as a queued command, so it runs on the queue's
            // thread like any other.
            executeCommand("jumpToPosition(0);");
        }
        return 0;
    default: return Window::userRequest(kind, datum);
    }
}

void EditControl::sizeChanged(int oldWidth, int oldHeight)
{
    Window::sizeChanged(oldWidth, oldHeight);
    layout();
}

// Coordinates count up from the bottom: the bar at 0, the horizontal scroll bar at strip, and the
// view window and vertical bar above them. Example: a 400x300 control in the hex view with a
// 22-pixel bar puts a 384x262 view window at y 38.
void EditControl::layout()
{
    // The hex view has the bytes-info bar along the bottom.
    const bool hex = currentView() && currentView()->isHexView();
    const int strip = hex ? bytesInfo_->preferredHeight() : 0;
    bytesInfo_->setPosition(0, 0);
    // Even when hidden, the bar keeps a size of at least 1 by 1.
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
    if (!gained)
        return true;
    // Focus goes on to the view window so that keys reach it, and the info bar is set to this
    // pane's modified mark, recording state and status.
    viewWindow_->setFocus();
    if (infoBar_) {
        infoBar_->setModifiedMark(buffer_.modified());
        infoBar_->setRecording(queue_->isRecording());
        if (const View* view = currentView())
            infoBar_->setStatus(view->statusText());
    }
    return true;
}

EventResult EditControl::keyEvent(const KeyEvent& event)
{
    // The key goes through the key bindings into the command queue, not to the view directly.
    return handleKey(keyBindings(), *queue_, event.modifiers, event.key) ? EventResult::consumed
                                                                          : EventResult::notConsumed;
}

void EditControl::cursorMovedByMouse()
{
    viewWindow_->makeCursorVisible();
    updateScrollbars();
    if (infoBar_)
        infoBar_->setStatus(currentView()->statusText());
    // No command runs while the mouse moves the cursor: the text is free to read.
    showBytesInfo();
}

void EditControl::showPopupWindow(std::string_view text)
{
    View* view = currentView();
    const Position row = view ? view->getLine() - viewWindow_->windowStartLine() : 0;
    const int x = std::max(0, (view ? view->cursorX() : 0) - viewWindow_->horizontalOffset());
    // Just above the caret's row.
    const int y = viewWindow_->height() - static_cast<int>(row) * viewWindow_->lineHeight() + 2;
    popup_ = std::make_unique<PopupWindow>(*viewWindow_, text, x, y, false);
    popup_->show(true, false);
    popupAt_ = Point{x, y};
}

void EditControl::closePopupWindow(Point pointer)
{
    // The pop-up closes when the pointer is more than 10 pixels off on either axis: 15 pixels
    // across closes it, while 8 across and 8 up do not.
    if (popup_ && (std::abs(pointer.x - popupAt_.x) > kPopupReach || std::abs(pointer.y - popupAt_.y) > kPopupReach))
        popup_.reset();
}

void EditControl::scrollbarEvent(const ScrollbarEvent& event)
{
    ViewWindow& window = *viewWindow_;
    // A page is one line fewer than the window shows, so one line stays in sight, and at least one
    // line is scrolled; a horizontal page is a fifth of the window width.
    const int page = std::max(1, window.windowLines() - 1);
    switch (event.code) {
    case ScrollCode::kLineDown: window.scrollDown(1); break;
    case ScrollCode::kLineUp: window.scrollUp(1); break;
    case ScrollCode::kPageDown: window.scrollDown(page); break;
    case ScrollCode::kPageUp: window.scrollUp(page); break;
    case ScrollCode::kLineRight: window.setHorizontalOffset(window.horizontalOffset() + kHorizontalLine); break;
    case ScrollCode::kLineLeft: window.setHorizontalOffset(window.horizontalOffset() - kHorizontalLine); break;
    case ScrollCode::kPageRight: window.setHorizontalOffset(window.horizontalOffset() + window.width() / 5); break;
    case ScrollCode::kPageLeft: window.setHorizontalOffset(window.horizontalOffset() - window.width() / 5); break;
    case ScrollCode::kVerticalThumbTrack:
        // The thumb stays where the user drags it: the bar is set on release.
        window.scrollToLine(event.position);
        return;
    case ScrollCode::kVerticalThumbReleased: window.scrollToLine(event.position); break;
    // Track events return before updateScrollbars so that the bar does not move the thumb out from
    // under the drag.
    case ScrollCode::kHorizontalThumbTrack: window.setHorizontalOffset(event.position); return;
    case ScrollCode::kHorizontalThumbReleased: window.setHorizontalOffset(event.position); break;
    default: break;
    }
    updateScrollbars();
}

void EditControl::updateScrollbars()
{
    const View* view = currentView();
    if (!view)
        return;
    const int lines = static_cast<int>(std::max<Position>(1, view->lineCount()));
    vertical_->setValues(static_cast<int>(viewWindow_->windowStartLine()), 1, lines, viewWindow_->windowLines());
    // The horizontal range is the widest row LineLayout allows, not the widest line of the text,
    // and the visible part leaves out the margin.
    const int textWidth = LineLayout::kMaxCells * viewWindow_->metrics().cellWidth();
    horizontal_->setValues(viewWindow_->horizontalOffset(), 0, textWidth,
                           std::max(1, viewWindow_->width() - viewWindow_->marginWidth()));
}

// --- Holder ----------------------------------------------------------------------------------

void EditControl::repaintRange(View& view, int, Position from, Position to)
{
    // Repaints for the view not shown are dropped.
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

void EditControl::refresh(bool)
{
    // The flag is not read; the whole window is invalidated and the after-command step requested.
    viewWindow_->invalidateLines();
    requestAfterCommand(kAnyCommand);
}

void EditControl::executeCommand(std::string_view text)
{
    // Hooks with no script function defined are never queued.
    if (hookIsDefined(text))
        queueCommand(text);
}

void EditControl::queueCommand(std::string_view text)
{
    // Holds the same lock as queueEnded, so once queue_ is cleared, late commands from other
    // threads are dropped.
    const std::lock_guard lock(queueMutex_);
    if (queue_)
        queue_->enqueueCommand(std::string(text));
}

void EditControl::setScreenUpdate(bool active)
{
    if (active) {
        // A counter, so calls nest: two offs need two ons, and only the on that takes it from 1 to
        // 0 repaints and asks for the cursor to be shown. isScreenUpdateOn treats zero or below as
        // on.
        if (screenUpdateOff_.fetch_sub(1) == 1) {
            viewWindow_->invalidateLines();
            requestAfterCommand(kCursorMoved);
        }
    } else {
        screenUpdateOff_.fetch_add(1);
    }
}

int EditControl::getScreenUpdate() const { return screenUpdateOff_.load(); }

bool EditControl::isScreenUpdateOn() const { return screenUpdateOff_.load() <= 0; }

// --- Queue owner -----------------------------------------------------------------------------

void EditControl::showBusy(bool busy)
{
    if (infoBar_)
        infoBar_->setRunning(busy);
}

void EditControl::showRecording(bool recording)
{
    if (infoBar_)
        infoBar_->setRecording(recording);
}

void EditControl::showInfoText(std::string_view text)
{
    if (infoBar_)
        infoBar_->setMessage(text);
}

// closeFrame is not read here.
void EditControl::queueEnded(bool)
{
    {
        // Nothing may be queued from here on: the queue deletes itself.
        const std::lock_guard lock(queueMutex_);
        queue_ = nullptr;
    }
    // Releases the destructor's wait loop.
    queueGone_.set();
}

}  // namespace zav
