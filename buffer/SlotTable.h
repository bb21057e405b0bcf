#pragma once

#include "buffer/AccessSlot.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <thread>
#include <vector>

namespace zav {

// The numbered access slots of one buffer. A slot belongs to the thread that took
// it until that thread gives it back. Its storage never moves while the buffer
// lives, so the owner walks its slot without any lock while other threads take
// and give back theirs; the table grows in chunks that are allocated once.
//
// take() and give() must be serialised by the caller (the buffer's table mutex);
// the queries may be called from any thread.
class SlotTable {
public:
    enum class Kind { reader, writer };

    SlotTable() = default;
    SlotTable(const SlotTable&) = delete;
    SlotTable& operator=(const SlotTable&) = delete;
    ~SlotTable();

    // A free slot, placed at the given position and owned by the calling thread.
    int take(AccessSlot at, Kind kind);
    // Frees a slot and returns where it was.
    AccessSlot give(int index);

    // The slot's position; only its owner may use it.
    AccessSlot& operator[](int index) { return entry(index).slot; }

    // True when the slot is in use as this kind and was taken by the calling thread.
    bool heldByCurrentThread(int index, Kind kind) const;

    // Calls visit(AccessSlot&) for every slot in use (serialised like take()).
    template <typename Visit>
    void forEachInUse(Visit visit)
    {
        for (int index = 0; index < highWater_; ++index) {
            if (entry(index).inUse.load(std::memory_order_relaxed))
                visit(entry(index).slot);
        }
    }

private:
    struct Entry {
        AccessSlot slot;
        Kind kind = Kind::reader;
        std::atomic<bool> inUse{false};
        std::atomic<std::thread::id> owner{};
    };

    // Chunk k holds kFirstChunk << k entries; together they cover every int index.
    static constexpr int kFirstChunk = 16;
    static constexpr int kChunks = 27;

    struct Place {
        int chunk;
        int offset;
    };
    static Place placeOf(int index)
    {
        const auto shifted = static_cast<unsigned>(index) + kFirstChunk;
        const int chunk = std::bit_width(shifted) - std::bit_width(static_cast<unsigned>(kFirstChunk));
        return {chunk, static_cast<int>(shifted - (static_cast<unsigned>(kFirstChunk) << chunk))};
    }
    Entry& entry(int index) const
    {
        const Place place = placeOf(index);
        return chunks_[static_cast<std::size_t>(place.chunk)].load(std::memory_order_acquire)[place.offset];
    }
    const Entry* find(int index) const;

    std::array<std::atomic<Entry*>, kChunks> chunks_{};
    int highWater_ = 0;     // indexes below this have been handed out before
    std::vector<int> free_;  // given-back indexes below highWater_
};

}  // namespace zav
