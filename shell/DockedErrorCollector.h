#pragma once

#include "buffer/BufferObserver.h"
#include "shell/MessageBufferHold.h"
#include "view/window/EditControl.h"

namespace zav {

// The message buffer "*messages*" docked in a main window below its tabs: an
// edit control on the buffer the message collector writes (script errors, print
// output, captured tool output), so that messages can be read, searched and edited
// like any text. Its view follows the end of every insertion, whichever thread
// made it: the jump is queued on the control's own command queue.
//
// Every main window has one, in the control registry like its tabs (so that
// getFileId("*messages*") finds it, and launchProcess can capture into it); they
// all show the one buffer.
class DockedErrorCollector : private MessageBufferHold, public EditControl {
public:
    explicit DockedErrorCollector(AWindow* parent);
    ~DockedErrorCollector() override;
    DockedErrorCollector(const DockedErrorCollector&) = delete;
    DockedErrorCollector& operator=(const DockedErrorCollector&) = delete;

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

    EndFollower follower_{*this};
};

}  // namespace zav
