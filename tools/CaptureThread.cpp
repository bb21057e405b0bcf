/*
 * Reads the pipe on its own thread in chunks of up to kChunkSize bytes and hands each chunk to the
 * target until read reports end of file or an error. The first refusal from the target stops
 * delivery and posts one message to the user-interface thread. drained is set after the loop
 * however the pipe ended.
 */
#include "tools/CaptureThread.h"

#include "base/UserInterface.h"
#include "state/StringTable.h"
#include "tools/CaptureTarget.h"
#include "tools/ToolStrings.h"

#include <cerrno>

#include <unistd.h>

namespace zav {

CaptureThread::CaptureThread(platform::FileDescriptor output, std::shared_ptr<CaptureTarget> target,
                             std::string program, std::shared_ptr<EventSemaphore> drained)
    : output_(std::move(output)), target_(std::move(target)), program_(std::move(program)), drained_(std::move(drained))
{
    setDeleteWhenDone(true);
}

void CaptureThread::run()
{
    char chunk[kChunkSize];
    bool delivering = true;
    for (;;) {
        const ssize_t count = ::read(output_.get(), chunk, sizeof(chunk));
        // An interrupted read is retried rather than taken as the end of the output.
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        // Once delivery is off, later chunks are still read but dropped, and no further report is
        // made.
        if (delivering && !target_->insertCaptured({chunk, static_cast<std::size_t>(count)})) {
            delivering = false;
            reportClosedTarget();
        }
    }
    if (drained_)
        drained_->set();
}

void CaptureThread::reportClosedTarget() const
{
    // Posted, so that the pipe goes on being read while the box is open.
    userInterface().postRequest([text = formatString(ToolStrings::kTargetClosed, {program_})] {
        userInterface().showMessage(lookupString(ToolStrings::kCaption), text, MessageBox::kInformation);
    });
}

}  // namespace zav
