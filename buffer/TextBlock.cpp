/*
 * Manages one text block's storage: the bytes start in a fixed arena slot or on the heap, and any
 * change of capacity moves arena bytes to the heap for good. setLength picks the new capacity.
 * reserveFull and fill let a loader write into data() directly.
 */
#include "buffer/TextBlock.h"

#include "buffer/BlockArena.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>

namespace zav {

namespace {

// The room a block keeps beyond its length after a change that fit.
constexpr Position kSpareRoom = 1000;

}  // namespace

TextBlock::TextBlock(BlockArena& arena, char* slot) : arena_(&arena), data_(slot), capacity_(kMaxLength) {}

TextBlock::~TextBlock()
{
    if (arena_)
        arena_->release(data_);
    else
        std::free(data_);
}

void TextBlock::setLength(Position length)
{
    assert(length >= 0 && length <= kMaxLength);
    // A length of 9000 over a capacity of 8000 grows the capacity to 10000 (9000 plus a quarter,
    // capped). A length of 200 sets the capacity to 1200, shrinking a larger block.
    if (length > capacity_)
        reallocate(std::min(length + length / 4, kMaxLength));
    else
        reallocate(length + kSpareRoom);
    length_ = length;
}

void TextBlock::reserveFull()
{
    if (capacity_ < kMaxLength)
        reallocate(kMaxLength);
}

void TextBlock::fill(Position length)
{
    assert(length >= length_ && length <= capacity_);
    length_ = length;
}

void TextBlock::reallocate(Position capacity)
{
    if (capacity == capacity_)
        return;
    if (arena_) {
        // The slot has a fixed size: the bytes move to the heap.
        auto* moved = static_cast<char*>(std::malloc(static_cast<std::size_t>(capacity)));
        if (!moved)
            throw std::bad_alloc();
        // Only the bytes the new capacity can hold are copied.
        std::memcpy(moved, data_, static_cast<std::size_t>(std::min(length_, capacity)));
        arena_->release(data_);
        arena_ = nullptr;
        data_ = moved;
        capacity_ = capacity;
        return;
    }
    void* moved = std::realloc(data_, static_cast<std::size_t>(capacity));
    if (!moved)
        throw std::bad_alloc();
    data_ = static_cast<char*>(moved);
    capacity_ = capacity;
}

}  // namespace zav
