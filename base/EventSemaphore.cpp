#include "base/EventSemaphore.h"

#include <chrono>

namespace zav {

void EventSemaphore::set()
{
    {
        // Notify while holding the mutex: a waiter that returns may destroy the
        // event at once, so set() must not touch it after unlocking.
        std::lock_guard lock(mutex_);
        set_ = true;
        changed_.notify_all();
    }
    announceAvailable();
}

void EventSemaphore::reset()
{
    std::lock_guard lock(mutex_);
    set_ = false;
}

bool EventSemaphore::isSet() const
{
    std::lock_guard lock(mutex_);
    return set_;
}

bool EventSemaphore::wait(int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    if (timeoutMs == kWaitForever) {
        changed_.wait(lock, [this] { return set_; });
        return true;
    }
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return set_; });
}

}  // namespace zav
