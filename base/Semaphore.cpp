#include "base/Semaphore.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace zav {

namespace {

// One process-wide wake-up channel for waitForAll. Releases and sets only touch it
// while somebody waits, so the uncontended paths stay a plain mutex operation.
struct WakeChannel {
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<int> waiters{0};
};

WakeChannel& channel()
{
    static WakeChannel instance;
    return instance;
}

// A release that races with a waiter registering itself can go unheard; waiters
// therefore also look again after this long, so such a miss costs latency only.
constexpr std::chrono::milliseconds kRecheckInterval{5};

void wakeWaiters()
{
    WakeChannel& wake = channel();
    if (wake.waiters.load() == 0)
        return;
    std::lock_guard lock(wake.mutex);
    wake.changed.notify_all();
}

enum class Attempt { tookAll, tookNone, gaveBack };

// Takes every object or none. gaveBack tells that some were held for a moment, so
// other waiters may have missed them and need a wake-up.
Attempt takeAll(std::initializer_list<Semaphore*> objects)
{
    const auto first = objects.begin();
    for (auto it = first; it != objects.end(); ++it) {
        if (!(*it)->tryTake()) {
            for (auto back = it; back != first;)
                (*--back)->giveBack();
            return it == first ? Attempt::tookNone : Attempt::gaveBack;
        }
    }
    return Attempt::tookAll;
}

}  // namespace

void Semaphore::announceAvailable()
{
    wakeWaiters();
}

bool waitForAll(std::initializer_list<Semaphore*> objects, int timeoutMs)
{
    const Attempt first = takeAll(objects);
    if (first == Attempt::tookAll)
        return true;
    if (first == Attempt::gaveBack)
        wakeWaiters();
    if (timeoutMs == 0)
        return false;

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    WakeChannel& wake = channel();
    std::unique_lock lock(wake.mutex);
    ++wake.waiters;
    bool done = false;
    for (;;) {
        const Attempt attempt = takeAll(objects);
        if (attempt == Attempt::tookAll) {
            done = true;
            break;
        }
        if (attempt == Attempt::gaveBack)
            wake.changed.notify_all();
        auto until = Clock::now() + kRecheckInterval;
        if (timeoutMs != kWaitForever) {
            if (Clock::now() >= deadline)
                break;
            until = std::min(until, deadline);
        }
        wake.changed.wait_until(lock, until);
    }
    --wake.waiters;
    return done;
}

}  // namespace zav
