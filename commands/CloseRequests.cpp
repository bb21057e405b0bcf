/*
 * Keeps one process-wide stack of close requests behind a mutex: pushCloseRequest adds at the
 * front, deliverCloseRequests takes from the front until nothing is left and hands each request to
 * the installed closer through a user-interface request, and setCloseRequestHandler replaces that
 * closer.
 */
#include "commands/CloseRequests.h"

#include "base/UserInterface.h"

#include <deque>
#include <mutex>
#include <optional>

namespace zav {

namespace {

struct PendingRequests {
    std::mutex mutex;
    std::deque<CloseRequest> list;
    std::function<void(const CloseRequest&)> closer;
};

PendingRequests& pending()
{
    static PendingRequests instance;
    return instance;
}

std::optional<CloseRequest> takeFront()
{
    PendingRequests& p = pending();
    const std::lock_guard lock(p.mutex);
    if (p.list.empty())
        return std::nullopt;
    CloseRequest request = p.list.front();
    p.list.pop_front();
    return request;
}

}  // namespace

void pushCloseRequest(const CloseRequest& request)
{
    PendingRequests& p = pending();
    const std::lock_guard lock(p.mutex);
    p.list.push_front(request);
}

void deliverCloseRequests()
{
    // The closer is copied under the lock and called outside it, so a closer that pushes a new
    // request does not block on the mutex, and this same loop then takes that request.
    while (const std::optional<CloseRequest> request = takeFront()) {
        std::function<void(const CloseRequest&)> closer;
        {
            PendingRequests& p = pending();
            const std::lock_guard lock(p.mutex);
            closer = p.closer;
        }
        if (closer)
            userInterface().sendRequest([&] { closer(*request); });
    }
}

void setCloseRequestHandler(std::function<void(const CloseRequest&)> closer)
{
    PendingRequests& p = pending();
    const std::lock_guard lock(p.mutex);
    p.closer = std::move(closer);
}

}  // namespace zav
