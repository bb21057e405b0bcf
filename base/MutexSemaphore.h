#pragma once

#include "base/Semaphore.h"

#include <mutex>

namespace zav {

// A recursive mutex: acquire waits without limit, and the holder may acquire it
// again (it must then release it as often).
class MutexSemaphore : public Semaphore {
public:
    void acquire() { mutex_.lock(); }
    void release();

    bool tryTake() override { return mutex_.try_lock(); }
    void giveBack() override { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};

// Holds a MutexSemaphore for one scope.
class MutexLock {
public:
    explicit MutexLock(MutexSemaphore& mutex) : mutex_(mutex) { mutex_.acquire(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;
    ~MutexLock() { mutex_.release(); }

private:
    MutexSemaphore& mutex_;
};

}  // namespace zav
