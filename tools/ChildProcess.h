#pragma once

#include "platform/FileDescriptor.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace zav {

// One started external program. It is executed directly (looked up on PATH, never
// through a shell), in a process group of its own so that whatever it starts in
// turn can be told to end with it, with standard input reading end-of-file at once
// and the default disposition for every signal. Its standard output and error
// either stay the editor's or, when captured, share one pipe whose read end the
// caller takes.
//
// A process that has not been waited for when the object goes is waited for by a
// thread of its own, so that it leaves no zombie behind.
class ChildProcess {
public:
    enum class Output { inherited, captured };

    // Starts arguments[0] with the arguments; on failure nothing, and error holds the
    // errno value (ENOENT for an empty vector).
    static std::unique_ptr<ChildProcess> start(const std::vector<std::string>& arguments, Output output,
                                               int& error);

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // The read end of the captured output (once; invalid without capture).
    platform::FileDescriptor takeOutput() { return std::move(output_); }

    // Waits until the process has ended; true then. stopRequested is asked about
    // every kPollMs while the wait goes on; once it answers true the wait ends
    // with false.
    static constexpr int kPollMs = 50;
    bool wait(const std::function<bool()>& stopRequested = {});

    // Tells the process and its group to end (SIGTERM); nothing once it has been
    // waited for.
    void terminate();

private:
    ChildProcess(pid_t pid, platform::FileDescriptor output);

    pid_t pid_;
    platform::FileDescriptor output_;
    platform::FileDescriptor pidfd_;  // readable once the process has ended
    bool reaped_ = false;
};

}  // namespace zav
