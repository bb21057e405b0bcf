/*
 * Maps one anonymous region in whole segments, aligned to a segment boundary, and hands out its
 * slots strictly in order through takeSlot. Per-segment live counts, raised by takeSlot and
 * lowered by release, decide when a segment goes back: only once its count is zero and either
 * close was called or every slot in it has been taken. mapped_ lets unmapSegment be called again
 * on a segment, so the destructor can unmap them all.
 */
#include "buffer/BlockArena.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include <sys/mman.h>

namespace zav {

BlockArena::BlockArena(std::size_t bytes)
{
    // Example: 25000 bytes give 3 slots in one segment; 0 bytes still give one slot. 2 MiB
    // segments of 10000-byte slots hold 209 slots each.
    const std::size_t slots = std::max<std::size_t>(1, (bytes + kSlotSize - 1) / kSlotSize);
    const std::size_t segments = (slots + kSlotsPerSegment - 1) / kSlotsPerSegment;
    // One segment more than needed, so that the start can be put on a huge-page
    // boundary; the ends are given back at once.
    const std::size_t length = (segments + 1) * kSegmentSize;
    void* mapping = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // On failure base_ stays null and segments_ zero, so takeSlot returns null at once.
    if (mapping == MAP_FAILED)
        return;
    char* const start = static_cast<char*>(mapping);
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    // The outer modulo moves an already aligned start by zero rather than by a whole segment; the
    // shift is always below one segment, so the used segments fit inside the extra one.
    char* const aligned = start + ((kSegmentSize - address % kSegmentSize) % kSegmentSize);
    if (aligned > start)
        ::munmap(start, static_cast<std::size_t>(aligned - start));
    char* const end = aligned + segments * kSegmentSize;
    if (end < start + length)
        ::munmap(end, static_cast<std::size_t>(start + length - end));
    ::madvise(aligned, segments * kSegmentSize, MADV_HUGEPAGE);

    base_ = aligned;
    segments_ = segments;
    live_.assign(segments, 0);
    mapped_.assign(segments, true);
}

BlockArena::~BlockArena()
{
    for (std::size_t segment = 0; segment < segments_; ++segment)
        unmapSegment(segment);
}

char* BlockArena::takeSlot()
{
    if (closed_ || taken_ >= segments_ * kSlotsPerSegment)
        return nullptr;
    const std::size_t segment = taken_ / kSlotsPerSegment;
    char* const slot = base_ + segment * kSegmentSize + (taken_ % kSlotsPerSegment) * kSlotSize;
#ifdef MADV_POPULATE_WRITE
    // The whole segment at once rather than a fault per page where the kernel
    // has no huge page to give.
    if (taken_ % kSlotsPerSegment == 0)
        ::madvise(base_ + segment * kSegmentSize, kSegmentSize, MADV_POPULATE_WRITE);
#endif
    ++taken_;
    ++live_[segment];
    ++liveSlots_;
    lastTaken_ = slot;
    return slot;
}

char* BlockArena::segmentEnd(const char* slot) const
{
    // This is the end of the segment's last slot, not of the segment: the bytes behind it never
    // hold a slot.
    return base_ + segmentOf(slot) * kSegmentSize + kSlotsPerSegment * kSlotSize;
}

void BlockArena::release(const char* slot)
{
    const std::size_t segment = segmentOf(slot);
    assert(live_[segment] > 0);
    --live_[segment];
    --liveSlots_;
    if (slot == lastTaken_)
        lastTaken_ = nullptr;
    // A segment still handing out slots stays.
    const bool full = taken_ >= (segment + 1) * kSlotsPerSegment;
    // Example: segment 0 counts as full once taken_ reaches 209; before that it may still hand out
    // slots, so it stays mapped even with no live slot.
    if (live_[segment] == 0 && (closed_ || full))
        unmapSegment(segment);
}

void BlockArena::close()
{
    closed_ = true;
    lastTaken_ = nullptr;
    for (std::size_t segment = 0; segment < segments_; ++segment) {
        if (live_[segment] == 0)
            unmapSegment(segment);
    }
}

std::size_t BlockArena::segmentOf(const char* slot) const
{
    assert(slot >= base_ && slot < base_ + segments_ * kSegmentSize);
    return static_cast<std::size_t>(slot - base_) / kSegmentSize;
}

void BlockArena::unmapSegment(std::size_t segment)
{
    if (!mapped_[segment])
        return;
    ::munmap(base_ + segment * kSegmentSize, kSegmentSize);
    mapped_[segment] = false;
}

}  // namespace zav
