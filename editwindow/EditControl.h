#pragma once

#include "base/EventSemaphore.h"
#include "buffer/LoadObserver.h"
#include "buffer/Position.h"
#include "commands/CommandQueueOwner.h"
#include "script/ZCommandExecutor.h"
#include "toolkit/Geometry.h"
#include "toolkit/Listeners.h"
#include "toolkit/Window.h"
#include "view/ViewWindowHolder.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace zav {

class AsciiView;
class BytesInfo;
class CommandQueue;
class EditControlCommands;
class HexView;
class InfoBar;
class MacroCommands;
class PopupWindow;
class Scrollbar;
class TextBuffer;
class View;
class ViewColoring;
class ViewMouse;
class ViewWindow;

// One editor pane: a view window with a vertical and a horizontal scroll bar, the
// text view and the hex view of a buffer, and a command queue of its own that
// carries out, one string after the other, the keys the user presses (through
// the key bindings), menu commands and the hooks the views ask for.
//
// It may be made before its buffer has loaded: until then the pane shows an empty
// background and commands wait in the queue. When the load ends the views are
// made (the hex view first when a line is longer than the text view shows) and
// the waiting commands run.
//
// After every command string (not every command of it): a block the cursor left
// is cleared unless blocks persist, a highlight the cursor left goes, and then on
// the user-interface thread the cursor is brought on screen, the scroll bars
// follow, the caret and the status text are updated.
//
// Threads: made, used and destroyed on the user-interface thread; the commands run
// on the queue's thread, which hands dialogs and window work to the user-interface
// thread and waits for it. A buffer of the buffer registry is registered under the
// control for its lifetime; any other buffer must outlive the control.
class EditControl : public Window,
                    public ViewWindowHolder,
                    public CommandQueueOwner,
                    public ZCommandExecutor,
                    public AKeyListener,
                    public AScrollbarListener {
public:
    static constexpr int kScrollbarSize = 16;

    EditControl(AWindow* parent, TextBuffer& buffer, int x, int y, int width, int height,
                InfoBar* infoBar = nullptr);
    // Leaves the buffer's lists and ends the queue (waiting for a running command
    // to stop; requests it sends meanwhile still run).
    ~EditControl() override;
    EditControl(const EditControl&) = delete;
    EditControl& operator=(const EditControl&) = delete;

    // What getCurrentControlId answers; also the reference that buildPopupMenu
    // hands to scripts and popupMenu takes back.
    int controlId() const { return id_; }
    // Queues a command string the user gave (command bar, menu item): it runs
    // whatever it is, and its errors are reported like any other. Any thread.
    void queueCommand(std::string_view text);

    TextBuffer& buffer() const { return buffer_; }
    ViewWindow& viewWindow() const { return *viewWindow_; }
    CommandQueue& queue() const { return *queue_; }
    // Whether the buffer has loaded and the views exist; textView and hexView only
    // then.
    bool viewsCreated() const { return viewsCreated_.load(std::memory_order_acquire); }
    AsciiView& textView() const { return *text_; }
    HexView& hexView() const { return *hex_; }

    // Whether the popupWindow command's window is open (until the pointer moves
    // away from where it opened).
    bool popupWindowShown() const { return popup_ != nullptr; }


    // --- Window -------------------------------------------------------------------
    void sizeChanged(int oldWidth, int oldHeight) override;
    std::intptr_t userRequest(int kind, void* datum) override;
    bool focusChanged(bool gained) override;
    EventResult keyEvent(const KeyEvent& event) override;
    void scrollbarEvent(const ScrollbarEvent& event) override;

    // --- ViewWindowHolder (any thread) -----------------------------------------------
    void repaintRange(View& view, int slot, Position from, Position to) override;
    void repaintFrom(View& view, int slot, Position from, Position to) override;
    void refresh(bool flag) override;
    bool isActive() const override { return true; }
    View* currentView() const override { return current_.load(std::memory_order_acquire); }
    // A hook the views ask for: dropped when no script defines its function.
    void executeCommand(std::string_view text) override;
    void setScreenUpdate(bool active) override;
    int getScreenUpdate() const override;
    bool isScreenUpdateOn() const override;

    // --- CommandQueueOwner (any thread) ----------------------------------------------
    ZCommandExecutor& commandTarget() override { return *this; }
    void showBusy(bool busy) override;
    void showRecording(bool recording) override;
    void showInfoText(std::string_view text) override;
    void queueEnded(bool closeFrame) override;

    // --- ZCommandExecutor (a queue's thread) -------------------------------------------
    NodePtr execute(const std::string& name, VariableTable& arguments, Evaluator& evaluator,
                    int builtinNumber) override;
    // A command string starts (the cursor is noted) or ends (the after-command steps).
    void setExecuting(bool executing) override;

private:
    friend class EditControlCommands;

    // The control's place in the buffer's load list (the loader's thread).
    class LoadWatch : public LoadObserver {
    public:
        explicit LoadWatch(EditControl& control) : control_(control) {}
        void loaded(bool longLines, bool reloaded) override;

    private:
        EditControl& control_;
    };

    // Requests to the user-interface thread.
    enum Request { kAfterCommand = 100, kLoaded, kReloaded };
    // What the after-command step on the user-interface thread is to do.
    enum AfterFlag { kAnyCommand = 1, kCursorMoved = 2, kViewChanged = 4 };

    // User-interface thread.
    void createViews(bool longLines);
    void afterCommandShown(int flags);
    void cursorMovedByMouse();
    void layout();
    void updateScrollbars();
    // The bytes at the hex view's cursor to the bytes-info bar (after a command, or
    // a mouse move while none runs).
    void showBytesInfo();
    void showPopupWindow(std::string_view text);
    void closePopupWindow(Point pointer);
    // Makes view the current one, keeping the cursor's position; the window shows
    // it from its first line. Any thread; waits for the user-interface thread.
    void switchView(View& view);
    void afterCommand();
    void requestAfterCommand(int flags);

    TextBuffer& buffer_;
    InfoBar* const infoBar_;
    const int id_;
    std::unique_ptr<ViewWindow> viewWindow_;
    std::unique_ptr<Scrollbar> vertical_;
    std::unique_ptr<Scrollbar> horizontal_;
    std::unique_ptr<BytesInfo> bytesInfo_;  // under the hex view
    std::unique_ptr<AsciiView> text_;
    std::unique_ptr<ViewColoring> coloring_;
    std::unique_ptr<HexView> hex_;
    std::atomic<View*> current_{nullptr};
    std::atomic<bool> viewsCreated_{false};
    std::atomic<bool> loadSeen_{false};
    LoadWatch loadWatch_{*this};
    std::unique_ptr<ViewMouse> mouse_;
    mutable std::mutex queueMutex_;  // guards queue_ for threads that queue hooks
    CommandQueue* queue_ = nullptr;  // deletes itself after queueEnded, which clears this
    std::unique_ptr<MacroCommands> macros_;
    std::unique_ptr<EditControlCommands> commands_;
    EventSemaphore queueGone_;
    std::atomic<int> screenUpdateOff_{0};
    std::atomic<int> afterFlags_{0};
    std::atomic<bool> viewChanged_{false};
    std::unique_ptr<PopupWindow> popup_;
    Point popupAt_;
};

}  // namespace zav
