#pragma once

#include <cstddef>
#include <vector>

namespace zav {

// Memory for the blocks of one large load, taken from the system in one piece so
// that filling it does not fault page by page: an anonymous mapping cut into
// segments of 2 MiB (a huge page, which the kernel is asked for), each holding
// kSlotsPerSegment slots of kSlotSize bytes, one block's worth each. Slots are
// handed out in order, so the free slots after the last one taken lie right
// behind it up to the end of its segment: a loader can read many blocks' worth
// at once. A segment returns to the system once every slot taken from it is
// given back and no more will be taken from it.
//
// Not thread-safe: the buffer's write lock guards it, as it guards the blocks.
class BlockArena {
public:
    static constexpr std::size_t kSegmentSize = std::size_t{2} << 20;
    static constexpr std::size_t kSlotSize = 10000;  // TextBlock::kMaxLength
    static constexpr std::size_t kSlotsPerSegment = kSegmentSize / kSlotSize;

    // Room for at least bytes bytes in whole slots (one slot at least). The
    // mapping may fail: then no slot is handed out.
    explicit BlockArena(std::size_t bytes);
    ~BlockArena();
    BlockArena(const BlockArena&) = delete;
    BlockArena& operator=(const BlockArena&) = delete;

    // The next slot in order, or null when every slot was taken.
    char* takeSlot();
    // True when slot is the one takeSlot handed out last.
    bool isLastTaken(const char* slot) const { return slot == lastTaken_; }
    // The end of the slots of the segment that holds the slot: the free slots
    // after the last one taken reach up to here.
    char* segmentEnd(const char* slot) const;
    // Gives a slot back.
    void release(const char* slot);
    // No more slots will be taken: segments never used go back now, the others
    // as soon as their slots are given back.
    void close();
    // Every slot taken was given back (and the arena is closed, or took none).
    bool unused() const { return liveSlots_ == 0 && (closed_ || taken_ == 0); }

private:
    std::size_t segmentOf(const char* slot) const;
    void unmapSegment(std::size_t segment);

    char* base_ = nullptr;
    std::size_t segments_ = 0;
    std::vector<std::size_t> live_;  // slots in use, per segment
    std::vector<bool> mapped_;
    std::size_t taken_ = 0;          // slots handed out so far
    std::size_t liveSlots_ = 0;
    char* lastTaken_ = nullptr;
    bool closed_ = false;
};

}  // namespace zav
