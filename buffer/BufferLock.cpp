/*
 * Implements the buffer's reader/writer lock with the table mutex, the writer mutex and the
 * no-readers event. Counters, slots and the hint change only under the table mutex. Readers give
 * the writer mutex straight back, while a writer keeps it until writeRelease.
 */
#include "buffer/BufferLock.h"

#include <cassert>

namespace zav {

BufferLock::BufferLock(AccessSlot hint) : hint_(hint)
{
    // Set from the start, so that the first writer passes its first wait without blocking.
    noReaders_.set();
}

int BufferLock::writeRequest(bool withSlot)
{
    if (isWriter()) {
        // Entering again: the buffer is ours already, and the only readers that
        // can be inside are this thread's own.
        waitForAll({&table_, &writer_}, kWaitForever);
    } else {
        for (;;) {
            noReaders_.wait();
            waitForAll({&table_, &writer_}, kWaitForever);
            // A reader may have come in between the two waits.
            if (noReaders_.isSet())
                break;
            // Both mutexes go back so that the reader now inside can leave: readRelease needs the
            // table mutex, and holding it here would wait forever.
            writer_.release();
            table_.release();
        }
        writerThread_.store(std::this_thread::get_id(), std::memory_order_release);
    }
    depth_.store(depth_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    int index = -1;
    if (withSlot) {
        index = slots_.take(hint_, SlotTable::Kind::writer);
        writerSlots_.push_back(index);
    }
    // The writer mutex stays held until writeRelease, which blocks readRequest; only the table
    // mutex goes back.
    table_.release();
    return index;
}

bool BufferLock::writeRelease(bool withSlot)
{
    assert(isWriter());
    table_.acquire();
    const int depth = depth_.load(std::memory_order_relaxed) - 1;
    depth_.store(depth, std::memory_order_relaxed);
    if (withSlot && !writerSlots_.empty()) {
        hint_ = slots_.give(writerSlots_.back());
        writerSlots_.pop_back();
    }
    if (depth == 0)
        writerThread_.store({}, std::memory_order_release);
    // Each writeRequest took the writer mutex once, including a re-entered one, so each level
    // gives one back here.
    writer_.release();
    table_.release();
    return depth == 0;
}

int BufferLock::readRequest(Semaphore* extra, int timeoutMs)
{
    const bool held = extra ? waitForAll({&table_, &writer_, extra}, timeoutMs)
                            : waitForAll({&table_, &writer_}, timeoutMs);
    if (!held)
        return -1;
    // The first reader (count 0 to 1) resets the event, which makes new writers block at their
    // first wait.
    if (readers_.load(std::memory_order_relaxed) == 0)
        noReaders_.reset();
    // Readers never keep the writer mutex; it only bars them while a writer holds it.
    writer_.release();
    readers_.store(readers_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    const int index = slots_.take(hint_, SlotTable::Kind::reader);
    table_.release();
    return index;
}

bool BufferLock::readRelease(int slot)
{
    MutexLock lock(table_);
    if (!slots_.heldByCurrentThread(slot, SlotTable::Kind::reader))
        return false;
    hint_ = slots_.give(slot);
    const int readers = readers_.load(std::memory_order_relaxed) - 1;
    readers_.store(readers, std::memory_order_relaxed);
    // The last reader out sets the event again, letting a waiting writer through.
    if (readers == 0)
        noReaders_.set();
    return true;
}

bool BufferLock::holdsSlot(int index) const
{
    return slots_.heldByCurrentThread(index, SlotTable::Kind::reader) ||
           slots_.heldByCurrentThread(index, SlotTable::Kind::writer);
}

void BufferLock::moveAllSlotsTo(const AccessSlot& place)
{
    MutexLock lock(table_);
    hint_ = place;
    slots_.forEachInUse([&](AccessSlot& slot) { slot = place; });
}

}  // namespace zav
