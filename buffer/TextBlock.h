#pragma once

#include "buffer/Position.h"

namespace zav {

class BlockArena;

// One piece of a buffer's text: an array of bytes and its neighbours in the
// buffer's doubly linked list. The list (BlockStore) links and unlinks blocks;
// a block itself only keeps its bytes and their capacity. The bytes live on the
// heap, or, for a block a loader filled, in a slot of a BlockArena until the
// block's capacity changes or the block goes.
class TextBlock {
public:
    // No block ever holds more bytes than this.
    static constexpr Position kMaxLength = 10000;

    TextBlock() = default;
    // An empty block over an arena slot of kMaxLength bytes; the slot goes back
    // to the arena when the block moves its bytes to the heap or is destroyed.
    TextBlock(BlockArena& arena, char* slot);
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;
    ~TextBlock();

    Position length() const { return length_; }
    Position capacity() const { return capacity_; }
    bool full() const { return length_ >= kMaxLength; }
    char* data() { return data_; }
    const char* data() const { return data_; }

    // Sets the number of bytes in use (0 ... kMaxLength) and adapts the capacity:
    // a length beyond the capacity grows it by a quarter (never past kMaxLength);
    // a length that fits leaves exactly 1000 bytes of room. Bytes below the new
    // length keep their values; bytes past the old length are undefined.
    void setLength(Position length);

    // For appending in place: makes the capacity kMaxLength, keeping the length
    // and the bytes.
    void reserveFull();
    // For appending in place: the bytes up to length (at most the capacity)
    // were written into data(); the capacity stays.
    void fill(Position length);

    TextBlock* next = nullptr;
    TextBlock* prev = nullptr;

private:
    void reallocate(Position capacity);

    BlockArena* arena_ = nullptr;  // the arena holding data_, if any
    char* data_ = nullptr;
    Position length_ = 0;
    Position capacity_ = 0;
};

}  // namespace zav
