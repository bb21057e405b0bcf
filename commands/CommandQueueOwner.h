#pragma once

#include <string_view>

namespace zav {

class ZCommandExecutor;

// What a command queue needs of the control that owns it (the edit control; a
// headless control in tests and benchmarks).
class CommandQueueOwner {
public:
    virtual ~CommandQueueOwner() = default;

    // The executor the queue runs every command against: the control itself,
    // first of its executor chain. It must outlive the queue.
    virtual ZCommandExecutor& commandTarget() = 0;

    // The information bar's busy indicator (on while input waits for a running
    // command), its recording indicator, and a message for its message field.
    // Called from any thread.
    virtual void showBusy(bool busy) = 0;
    virtual void showRecording(bool recording) = 0;
    virtual void showInfoText(std::string_view text) = 0;

    // The queue's last call, on its own thread, after stopQueue: the control (and
    // its frame window when closeFrame is set) is to be removed now. The queue
    // deletes itself as soon as this returns, so the owner must not call it any
    // more from then on; a window-layer owner does the removal synchronously on
    // the user-interface thread, which is the thread that calls the queue.
    virtual void queueEnded(bool closeFrame) = 0;
};

}  // namespace zav
