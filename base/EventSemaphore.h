#pragma once

#include "base/Semaphore.h"

#include <condition_variable>
#include <mutex>

namespace zav {

// A manual-reset event, created unset: once set it stays set (releasing every
// waiter) until reset.
class EventSemaphore : public Semaphore {
public:
    void set();
    void reset();
    bool isSet() const;
    // Waits until the event is set; false when timeoutMs passed first.
    bool wait(int timeoutMs = kWaitForever) const;

    bool tryTake() override { return isSet(); }
    void giveBack() override {}

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool set_ = false;
};

}  // namespace zav
