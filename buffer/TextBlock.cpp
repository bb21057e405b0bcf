#include "buffer/TextBlock.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <new>

namespace zav {

namespace {

// The room a block keeps beyond its length after a change that fit.
constexpr Position kSpareRoom = 1000;

}  // namespace

TextBlock::~TextBlock()
{
    std::free(data_);
}

void TextBlock::setLength(Position length)
{
    assert(length >= 0 && length <= kMaxLength);
    if (length > capacity_)
        reallocate(std::min(length + length / 4, kMaxLength));
    else
        reallocate(length + kSpareRoom);
    length_ = length;
}

void TextBlock::reallocate(Position capacity)
{
    if (capacity == capacity_)
        return;
    void* moved = std::realloc(data_, static_cast<std::size_t>(capacity));
    if (!moved)
        throw std::bad_alloc();
    data_ = static_cast<char*>(moved);
    capacity_ = capacity;
}

}  // namespace zav
