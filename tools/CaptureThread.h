#pragma once

#include "base/EventSemaphore.h"
#include "base/Thread.h"
#include "platform/FileDescriptor.h"

#include <memory>
#include <string>

namespace zav {

class CaptureTarget;

// Reads a launched program's output pipe until every writer has closed it, and
// hands each chunk to the target as it arrives (chunks follow the pipe, not lines).
// When the target says it has been closed, the user is told once, and the rest of
// the output is read and dropped, so that the program is not stopped by a broken
// pipe. The thread deletes itself at the end, and only then releases the target.
class CaptureThread : public Thread {
public:
    static constexpr std::size_t kChunkSize = 255;

    // program names the program in the report of a closed target; drained, when
    // given, is set once the pipe has ended and every chunk was handed over.
    CaptureThread(platform::FileDescriptor output, std::shared_ptr<CaptureTarget> target, std::string program,
                  std::shared_ptr<EventSemaphore> drained = {});

protected:
    void run() override;

private:
    void reportClosedTarget() const;

    platform::FileDescriptor output_;
    std::shared_ptr<CaptureTarget> target_;
    std::string program_;
    std::shared_ptr<EventSemaphore> drained_;
};

}  // namespace zav
