#pragma once

#include "base/AObject.h"
#include "base/EventSemaphore.h"

#include <cstddef>

namespace zav {

// Base of every worker thread. start() runs run() on a new, detached thread; no
// thread is ever joined. A thread whose delete-when-done flag is set deletes its own
// object when run() returns, so nobody may touch it after start(). Otherwise the
// owner keeps the object and may wait for the end of run() with waitFinished(); the
// owner must not destroy the object while run() is still going.
class Thread : public AObject {
public:
    // Linux reserves thread stacks lazily, so a generous floor costs address space
    // only; the small sizes that callers ask for are too tight for the C library
    // (and far too tight under the sanitizers).
    static constexpr std::size_t kMinimumStackSize = 512 * 1024;

    explicit Thread(std::size_t stackSize = kMinimumStackSize) : stackSize_(stackSize) {}
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void setDeleteWhenDone(bool deleteWhenDone) { deleteWhenDone_ = deleteWhenDone; }
    bool deleteWhenDone() const { return deleteWhenDone_; }
    std::size_t stackSize() const { return stackSize_; }

    // Starts the thread; false when the system could not create it (run() then
    // never runs, and a delete-when-done object stays with the caller).
    bool start();

    // Waits until run() has returned (only for threads that do not delete themselves).
    bool waitFinished(int timeoutMs = kWaitForever) const { return finished_.wait(timeoutMs); }

protected:
    virtual void run() = 0;

private:
    static void* entry(void* self);

    std::size_t stackSize_;
    bool deleteWhenDone_ = false;
    EventSemaphore finished_;
};

}  // namespace zav
