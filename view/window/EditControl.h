#pragma once

#include "base/EventSemaphore.h"
#include "commands/CommandQueueOwner.h"
#include "script/ZCommandExecutor.h"
#include "toolkit/Listeners.h"
#include "toolkit/Window.h"
#include "view/ViewWindowHolder.h"

#include <atomic>
#include <memory>

namespace zav {

class AsciiView;
class BytesInfo;
class CommandQueue;
class Scrollbar;
class TextBuffer;
class ViewColoring;
class ViewWindow;

// A text view of a buffer in a window: the view window with a vertical and a
// horizontal scroll bar, and a command queue of its own that carries out the keys
// the user presses (through the key bindings) and the commands views ask for.
// After every command the cursor is brought on screen and the scroll bars follow.
//
// Lives on the user-interface thread; the queue runs on its own thread and only
// posts to this one. The buffer must outlive the control.
class EditControl : public Window,
                    public ViewWindowHolder,
                    public CommandQueueOwner,
                    public ZCommandExecutor,
                    public AKeyListener,
                    public AMouseListener,
                    public AScrollbarListener {
public:
    static constexpr int kScrollbarSize = 16;

    EditControl(AWindow* parent, TextBuffer& buffer, int x, int y, int width, int height);
    ~EditControl() override;
    EditControl(const EditControl&) = delete;
    EditControl& operator=(const EditControl&) = delete;

    ViewWindow& viewWindow() const { return *viewWindow_; }
    AsciiView& textView() const { return *view_; }
    CommandQueue& queue() const { return *queue_; }

    // --- Window -------------------------------------------------------------------
    void sizeChanged(int oldWidth, int oldHeight) override;
    std::intptr_t userRequest(int kind, void* datum) override;
    bool focusChanged(bool gained) override;
    EventResult keyEvent(const KeyEvent& event) override;
    // A left click moves the cursor to the cell under the pointer (through the
    // queue, so that the window never waits for the text); the wheel scrolls.
    EventResult mouseEvent(const MouseEvent& event) override;
    void scrollbarEvent(const ScrollbarEvent& event) override;

    // --- ViewWindowHolder (any thread) -----------------------------------------------
    void repaintRange(View& view, int slot, Position from, Position to) override;
    void repaintFrom(View& view, int slot, Position from, Position to) override;
    void refresh(bool flag) override;
    bool isActive() const override { return true; }
    View* currentView() const override;
    void executeCommand(std::string_view text) override;
    void setScreenUpdate(bool active) override;
    int getScreenUpdate() const override;
    bool isScreenUpdateOn() const override;

    // --- CommandQueueOwner (the queue's thread) --------------------------------------
    ZCommandExecutor& commandTarget() override { return *this; }
    void showBusy(bool) override {}
    void showRecording(bool) override {}
    void showInfoText(std::string_view) override {}
    void queueEnded(bool closeFrame) override;

    // --- ZCommandExecutor (the queue's thread) ----------------------------------------
    NodePtr execute(const std::string& name, VariableTable& arguments, Evaluator& evaluator,
                    int builtinNumber) override;

private:
    enum Request { kAfterCommand = 1 };

    void updateScrollbars();
    // The bytes at the hex view's cursor to the bytes-info bar (the queue's thread).
    void showBytesInfo();

    TextBuffer& buffer_;
    std::unique_ptr<ViewWindow> viewWindow_;
    std::unique_ptr<Scrollbar> vertical_;
    std::unique_ptr<Scrollbar> horizontal_;
    std::unique_ptr<BytesInfo> bytesInfo_;  // under the hex view
    std::unique_ptr<AsciiView> view_;
    std::unique_ptr<ViewColoring> coloring_;
    CommandQueue* queue_ = nullptr;  // deletes itself after queueEnded
    EventSemaphore queueGone_;
    std::atomic<int> screenUpdateOff_{0};
};

}  // namespace zav
