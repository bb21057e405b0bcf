/*
 * Stores access slots in up to 27 chunks that double in size and are allocated once, so an entry's
 * address never changes after its chunk exists. take() reuses given-back indexes before raising
 * highWater_. Ownership is kept in atomic owner and inUse fields, so heldByCurrentThread can run
 * on any thread without the table mutex.
 */
#include "buffer/SlotTable.h"

#include <cassert>

namespace zav {

SlotTable::~SlotTable()
{
    for (auto& chunk : chunks_)
        delete[] chunk.load(std::memory_order_relaxed);
}

const SlotTable::Entry* SlotTable::find(int index) const
{
    // Negative indexes, indexes past the last chunk and chunks never allocated all give null
    // instead of an entry.
    if (index < 0)
        return nullptr;
    const Place place = placeOf(index);
    if (place.chunk >= kChunks)
        return nullptr;
    const Entry* chunk = chunks_[static_cast<std::size_t>(place.chunk)].load(std::memory_order_acquire);
    return chunk ? &chunk[place.offset] : nullptr;
}

int SlotTable::take(AccessSlot at, Kind kind)
{
    int index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = highWater_++;
        const Place place = placeOf(index);
        auto& chunk = chunks_[static_cast<std::size_t>(place.chunk)];
        if (!chunk.load(std::memory_order_relaxed))
            chunk.store(new Entry[static_cast<std::size_t>(kFirstChunk) << place.chunk], std::memory_order_release);
    }
    Entry& taken = entry(index);
    taken.slot = at;
    taken.kind = kind;
    taken.inUse.store(true, std::memory_order_relaxed);
    taken.owner.store(std::this_thread::get_id(), std::memory_order_release);
    return index;
}

AccessSlot SlotTable::give(int index)
{
    Entry& given = entry(index);
    assert(given.inUse.load(std::memory_order_relaxed));
    given.owner.store({}, std::memory_order_release);
    given.inUse.store(false, std::memory_order_relaxed);
    // The next take() reuses this index before growing the table.
    free_.push_back(index);
    return given.slot;
}

bool SlotTable::heldByCurrentThread(int index, Kind kind) const
{
    // Once the owner is the calling thread, nobody else touches the entry until
    // this thread gives it back, so the plain kind may be read after that test.
    const Entry* found = find(index);
    return found && found->owner.load(std::memory_order_acquire) == std::this_thread::get_id() &&
           found->inUse.load(std::memory_order_relaxed) && found->kind == kind;
}

}  // namespace zav
