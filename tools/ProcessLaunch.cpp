/*
 * Builds the arguments and starts the child with its output captured or inherited. A captured pipe
 * goes to a self-deleting capture thread. The code then waits for the child and, when capturing,
 * for the thread to drain, for at most kDrainMs. startFailureText rebuilds the same arguments to
 * name the program that failed to start.
 */
#include "tools/ProcessLaunch.h"

#include "tools/CaptureThread.h"
#include "tools/ChildProcess.h"
#include "tools/LaunchArguments.h"

#include <chrono>
#include <cstring>

namespace zav {

LaunchOutcome launchProcess(const LaunchRequest& request, std::shared_ptr<CaptureTarget> target,
                            const std::function<bool()>& stopRequested)
{
    const std::vector<std::string> arguments = launchArguments(request.program, request.arguments, request.fileName);
    int error = 0;
    const auto child = ChildProcess::start(
        arguments, target ? ChildProcess::Output::captured : ChildProcess::Output::inherited, error);
    if (!child)
        return {LaunchOutcome::Kind::notStarted, error};
    std::shared_ptr<EventSemaphore> drained;
    if (target) {
        drained = std::make_shared<EventSemaphore>();
        auto capture =
            std::make_unique<CaptureThread>(child->takeOutput(), std::move(target), arguments.front(), drained);
        // If the thread cannot start, drained is dropped so that the wait below is skipped.
        if (capture->start())
            capture.release();  // it deletes itself
        else
            drained.reset();
    }
    // After terminate, the ChildProcess destructor leaves the reaping of the child to a background
    // thread.
    if (!child->wait(stopRequested)) {
        child->terminate();
        return {LaunchOutcome::Kind::stopped, 0};
    }
    if (drained) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDrainMs);
        // Each wait lasts kPollMs. Past the deadline the loop gives up, yet the outcome is still
        // finished, and output may still arrive.
        while (!drained->wait(ChildProcess::kPollMs)) {
            if (std::chrono::steady_clock::now() >= deadline)
                break;
            if (stopRequested && stopRequested())
                return {LaunchOutcome::Kind::stopped, 0};
        }
    }
    return {LaunchOutcome::Kind::finished, 0};
}

std::string startFailureText(std::string_view program, int error)
{
    return '"' + std::string(program) + "\" (" + std::strerror(error) + ')';
}

std::string startFailureText(const LaunchRequest& request, int error)
{
    const std::vector<std::string> arguments = launchArguments(request.program, request.arguments, request.fileName);
    // When splitting yields no words at all, the name in the text is empty.
    return startFailureText(arguments.empty() ? std::string_view() : std::string_view(arguments.front()), error);
}

}  // namespace zav
