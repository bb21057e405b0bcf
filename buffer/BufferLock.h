#pragma once

#include "base/EventSemaphore.h"
#include "base/MutexSemaphore.h"
#include "base/Semaphore.h"
#include "buffer/AccessSlot.h"
#include "buffer/SlotTable.h"

#include <atomic>
#include <thread>
#include <vector>

namespace zav {

// The reader/writer lock of one buffer, which also hands out its access slots.
// Any number of readers at once, or one writer; the writer may enter again on
// its own thread (and may take read slots there, which then need no waiting).
//
// Three objects make the lock: the table mutex guards the counters and the slot
// table, the writer mutex is held by a writer for its whole write (keeping new
// readers out), and the no-readers event is set while no reader is inside.
// Order of taking: the event, then both mutexes in one wait. A reader holds no
// mutex while it reads. A leaving writer takes the table mutex while it holds
// the writer mutex; that cannot deadlock, because the one wait that takes both
// never blocks while it holds either.
//
// Readers come first: a writer waits until no reader at all is inside, and a
// reader that never gives its slot back keeps writers out for good.
//
// New slots start at the hint, the place where the last leaver stopped, so that
// the next reader starts near where the previous one was.
class BufferLock {
public:
    explicit BufferLock(AccessSlot hint);
    BufferLock(const BufferLock&) = delete;
    BufferLock& operator=(const BufferLock&) = delete;

    // Waits until no reader and no other writer is inside, then holds the buffer.
    // Returns the new writer slot, or -1 when none was asked for. A thread that
    // holds a read slot and is not the writer must not call this (it would wait
    // for itself).
    int writeRequest(bool withSlot);
    // Leaves one level of writing (with its slot, when it took one). Returns true
    // when the calling thread no longer writes at all.
    bool writeRelease(bool withSlot);

    // Waits at most timeoutMs (kWaitForever: without limit) until no writer is
    // inside and, when given, the extra object can be taken too (it then stays
    // held by the caller). Returns the read slot, or -1 on time-out.
    int readRequest(Semaphore* extra, int timeoutMs);
    // Gives back a read slot taken by the calling thread; false (and nothing
    // changes) for any other number.
    bool readRelease(int slot);

    // The slot's position; only the thread that holds it may use it.
    AccessSlot& slot(int index) { return slots_[index]; }
    // True when the calling thread holds this slot (as a reader or a writer).
    bool holdsSlot(int index) const;

    // True when the calling thread is the writer.
    bool isWriter() const { return writerThread_.load(std::memory_order_acquire) == std::this_thread::get_id(); }
    // The writer's innermost slot, or -1 (call on the writer's thread only).
    int writerSlot() const { return writerSlots_.empty() ? -1 : writerSlots_.back(); }

    // After the writer changed the block list: every slot in use and the hint
    // move to the writer's position, which is known to be right. The only slots
    // in use during a write belong to the writer's thread.
    void moveAllSlotsTo(const AccessSlot& place);

    int readerCount() const { return readers_.load(std::memory_order_relaxed); }
    int writerDepth() const { return depth_.load(std::memory_order_relaxed); }

private:
    MutexSemaphore table_;
    MutexSemaphore writer_;
    EventSemaphore noReaders_;

    // Changed under the table mutex; atomic so that the queries may read them.
    std::atomic<int> readers_{0};
    std::atomic<int> depth_{0};
    std::atomic<std::thread::id> writerThread_{};

    std::vector<int> writerSlots_;  // the writer's nested slots, innermost last
    AccessSlot hint_;
    SlotTable slots_;
};

}  // namespace zav
