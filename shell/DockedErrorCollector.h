#pragma once

#include "buffer/BufferObserver.h"
#include "shell/MessageBufferHold.h"

#include <memory>

namespace zav {

class AWindow;
class EditControl;

// The message buffer "*messages*" docked in a main window below its tabs: an
// edit control on the buffer the message collector writes (script errors, print
// output, captured tool output), so that messages can be read, searched and edited
// like any text. Its view follows the end of every insertion, whichever thread
// made it: the jump is queued on the control's own command queue.
//
// Every main window has one, in the control registry like its tabs (so that
// getFileId("*messages*") finds it, and launchProcess can capture into it); they
// all show the one buffer. The control is held, not derived from, so that its
// command queue has ended before anything of this object goes.
class DockedErrorCollector : private MessageBufferHold {
public:
    explicit DockedErrorCollector(AWindow* parent);
    ~DockedErrorCollector();
    DockedErrorCollector(const DockedErrorCollector&) = delete;
    DockedErrorCollector& operator=(const DockedErrorCollector&) = delete;

    EditControl& control() const { return *control_; }
    using MessageBufferHold::messageBuffer;

    // Scrolls so that the cursor's line (the end, where the latest message went)
    // is on the bottom row: after the window opened from collapsed, where it had
    // room for one row only. User-interface thread.
    void showLatest();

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

    const std::unique_ptr<EditControl> control_;
    EndFollower follower_{*control_};
};

}  // namespace zav
