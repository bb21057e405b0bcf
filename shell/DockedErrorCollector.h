#pragma once

#include "buffer/BufferObserver.h"
#include "shell/MessageBufferHold.h"
#include "view/window/EditControl.h"

#include <memory>

namespace zav {

class CaptureTargetRegistration;

// The message buffer "*messages*" docked in a main window below its tabs: an
// edit control on the buffer the message collector writes (script errors, print
// output, captured tool output), so that messages can be read, searched and edited
// like any text. Its view follows the end of every insertion, whichever thread
// made it: the jump is queued on the control's own command queue.
//
// It is a capture target under its control identifier, so a tool's output can be
// sent here with launchProcess. Every main window has one; they all show the one
// buffer.
class DockedErrorCollector : private MessageBufferHold, public EditControl {
public:
    explicit DockedErrorCollector(AWindow* parent);
    ~DockedErrorCollector() override;
    DockedErrorCollector(const DockedErrorCollector&) = delete;
    DockedErrorCollector& operator=(const DockedErrorCollector&) = delete;

    int controlId() const { return controlId_; }
    using MessageBufferHold::messageBuffer;

private:
    // Queues the jump to the end of each insertion (any thread, with the buffer's
    // write lock held).
    class EndFollower : public BufferObserver {
    public:
        explicit EndFollower(EditControl& control) : control_(control) {}
        void inserted(TextBuffer& buffer, int slot, Position position, Position length, Position newlines) override;

    private:
        EditControl& control_;
    };

    const int controlId_;
    EndFollower follower_{*this};
    std::unique_ptr<CaptureTargetRegistration> captureTarget_;
};

}  // namespace zav
