#pragma once

#include "buffer/AccessSlot.h"
#include "buffer/BlockArena.h"
#include "buffer/Position.h"
#include "buffer/TextBlock.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
    // Writes bytes over as many at p, appending the bytes they replace to
    // replaced when it is given; the size and the blocks stay as they are. The
    // slot ends on the block that received the last byte. Requires 0 <= p and
    // p + bytes.size() <= size().
    void overwrite(AccessSlot& slot, Position p, std::string_view bytes, std::string* replaced);

    // Appending in place, for a loader that reads straight into the blocks.
    // prepareAppend announces how many bytes will come: a large amount gets its
    // memory in one piece (a BlockArena) instead of block by block. appendRoom
    // gives writable memory right after the last byte of the text, at least one
    // byte and at most wanted (wanted > 0); it may reach over several blocks'
    // worth. appended(n) then makes the first n bytes of that room text, in the
    // blocks that inserting them at the end would have made (every block full
    // but the last), leaves the slot on the last block and returns how many of
    // them are '\n'. finishAppend gives back what was taken and not used.
    // Requires a resulting size that fits a Position.
    void prepareAppend(std::size_t bytes);
    std::span<char> appendRoom(AccessSlot& slot, std::size_t wanted);
    Position appended(AccessSlot& slot, Position n);
    void finishAppend();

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

    // The block that receives appended bytes: the last one when it has room,
    // else a new one (not linked until bytes arrive).
    TextBlock* appendTarget(AccessSlot& slot);

    TextBlock* first_ = nullptr;
    std::vector<std::unique_ptr<BlockArena>> arenas_;  // they outlive the blocks in them
    BlockArena* appendArena_ = nullptr;                 // of the load under way
    std::unique_ptr<TextBlock> nextBlock_;              // the new block appendRoom offered
    std::atomic<Position> size_{0};
    std::atomic<Position> newlines_{0};
};

}  // namespace zav
