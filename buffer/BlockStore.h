#pragma once

#include "buffer/AccessSlot.h"
#include "buffer/Position.h"
#include "buffer/TextBlock.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace zav {

// The bytes of one buffer: a doubly linked list of TextBlocks, addressed through
// AccessSlots. It knows nothing of locking, undo or observers; TextBuffer adds
// those and guarantees that only one thread mutates the store at a time.
//
// Invariants (checked by verify()):
// - the list holds at least one block; only a sole block may be empty;
// - every block holds at most TextBlock::kMaxLength bytes;
// - the block lengths add up to size(), and newlineCount() counts the '\n' bytes;
// - prev and next links mirror each other.
// Blocks are never merged: many deletions may leave many short blocks.
class BlockStore {
public:
    BlockStore();
    BlockStore(const BlockStore&) = delete;
    BlockStore& operator=(const BlockStore&) = delete;
    ~BlockStore();

    // Size and newline count may be read from any thread (a whole value each);
    // they only change under the buffer's write lock.
    Position size() const { return size_.load(std::memory_order_relaxed); }
    Position newlineCount() const { return newlines_.load(std::memory_order_relaxed); }

    const TextBlock* firstBlock() const { return first_; }
    // A slot on the first block.
    AccessSlot front() const { return {first_, 0}; }

    // Moves the slot to the block holding position p: walking back along prev or
    // forward along next. A position at or past the end leaves the slot on the
    // last block.
    void moveTo(AccessSlot& slot, Position p) const;

    // The byte at p, moving the slot there; 0 outside the text. Inline for the
    // common case of a byte in the slot's block.
    char charAt(AccessSlot& slot, Position p) const
    {
        const std::uint32_t offset = static_cast<std::uint32_t>(p) - static_cast<std::uint32_t>(slot.start);
        if (offset < static_cast<std::uint32_t>(slot.block->length()))
            return slot.block->data()[offset];
        return walkAndRead(slot, p);
    }

    // Number of '\n' bytes at positions from ... to-1 (clamped to the text).
    Position countNewlines(AccessSlot& slot, Position from, Position to) const;

    // The position of the count-th '\n' (count >= 1) at or after from, or -1
    // when the text holds fewer. Moves the slot to where the search stopped.
    Position findNewlineForward(AccessSlot& slot, Position from, Position count) const;
    // The position of the count-th '\n' (count >= 1) before `before`, searching
    // back, or -1 when there are fewer.
    Position findNewlineBackward(AccessSlot& slot, Position before, Position count) const;

    // Inserts bytes at p and returns how many of them are '\n'. The slot ends on
    // the block that received the last byte. Requires 0 <= p <= size() and a
    // resulting size that fits a Position.
    Position insert(AccessSlot& slot, Position p, std::string_view bytes);

    // Removes n bytes at p, appending them to removed when it is given, and
    // returns how many of them were '\n'. Blocks emptied by the removal are freed
    // (an empty store keeps one empty block); a slot on a freed block moves to its
    // successor, else its predecessor. Requires 0 <= p, 0 < n and p + n <= size().
    Position remove(AccessSlot& slot, Position p, Position n, std::string* removed);

    // Appends the bytes at from ... to-1 (clamped to the text) to out.
    void copy(AccessSlot& slot, Position from, Position to, std::string& out) const;

    // Frees every block and starts again with one empty block.
    void freeAllBlocks();

    // An empty string when the invariants hold, else a description of the first
    // violation found.
    std::string verify() const;
    // Likewise for a slot: its block is in the list and its start is right.
    std::string verify(const AccessSlot& slot) const;

    // Writes the integrity dump: one line per block (number, length, address and
    // any broken link) into text, and every block's bytes under a banner with its
    // number into bytes.
    void dump(std::FILE* text, std::FILE* bytes) const;

private:
    char walkAndRead(AccessSlot& slot, Position p) const;
    TextBlock* linkAfter(TextBlock* block);
    TextBlock* linkBefore(TextBlock* block);
    // Unlinks and frees a block, moving the slot off it when it was there.
    void unlink(TextBlock* block, AccessSlot& slot);

    TextBlock* first_ = nullptr;
    std::atomic<Position> size_{0};
    std::atomic<Position> newlines_{0};
};

}  // namespace zav
