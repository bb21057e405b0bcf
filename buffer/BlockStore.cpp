/*
 * Holds text as a doubly linked list of TextBlocks, each at most TextBlock::kMaxLength bytes, with
 * the totals size_ and newlines_ updated by every edit. Each operation takes an AccessSlot (a
 * block and the position where it starts) and walks it from where it stands with moveTo, so an
 * access near the previous one touches few blocks; edits leave the slot on a block still in the
 * list with a correct start. Large loads run prepareAppend, then appendRoom and appended in turns,
 * then finishAppend, taking blocks from a BlockArena so that a reader can fill several contiguous
 * slots at once.
 */
#include "buffer/BlockStore.h"

#include "buffer/ByteScan.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

namespace zav {

namespace {

// Loads smaller than this take their blocks from the heap: an arena's huge pages
// would hold more memory than the text needs.
constexpr std::size_t kArenaThreshold = 8 * BlockArena::kSegmentSize;

Position newlinesIn(const char* bytes, Position length)
{
    return static_cast<Position>(countNewlineBytes(std::string_view(bytes, static_cast<std::size_t>(length))));
}

}  // namespace

BlockStore::BlockStore() : first_(new TextBlock) {}

BlockStore::~BlockStore()
{
    while (first_) {
        TextBlock* next = first_->next;
        delete first_;
        first_ = next;
    }
}

void BlockStore::moveTo(AccessSlot& slot, Position p) const
{
    // Stops at the first or the last block, so a position below 0 lands on the first block and one
    // at or past size() on the last; p equal to size() then lies just past that block's end.
    while (p < slot.start && slot.block->prev) {
        slot.block = slot.block->prev;
        slot.start -= slot.block->length();
    }
    while (p >= slot.start + slot.block->length() && slot.block->next) {
        slot.start += slot.block->length();
        slot.block = slot.block->next;
    }
}

char BlockStore::walkAndRead(AccessSlot& slot, Position p) const
{
    // Positions outside the text read as byte 0.
    if (p < 0 || p >= size())
        return 0;
    moveTo(slot, p);
    return slot.block->data()[p - slot.start];
}

Position BlockStore::countNewlines(AccessSlot& slot, Position from, Position to) const
{
    from = std::max(from, Position{0});
    to = std::min(to, size());
    if (from >= to)
        return 0;
    moveTo(slot, from);
    Position count = 0;
    for (;;) {
        const TextBlock* block = slot.block;
        // The range is clipped to each block in turn, so only the first and the last block are
        // read in part.
        const Position begin = std::max(from, slot.start) - slot.start;
        const Position end = std::min(to, slot.start + block->length()) - slot.start;
        count += newlinesIn(block->data() + begin, end - begin);
        if (to <= slot.start + block->length() || !block->next)
            return count;
        slot.start += block->length();
        slot.block = block->next;
    }
}

// Far searches skip whole blocks by counting their newlines; near ones (a line
// or a few) find them directly, so that they read only the bytes they pass.
constexpr Position kCountBlocksBeyond = 64;

Position BlockStore::findNewlineForward(AccessSlot& slot, Position from, Position count) const
{
    from = std::max(from, Position{0});
    if (count < 1 || from >= size())
        return -1;
    moveTo(slot, from);
    for (;;) {
        const TextBlock* block = slot.block;
        const char* data = block->data();
        const char* p = data + (std::max(from, slot.start) - slot.start);
        const char* end = data + block->length();
        // Example: looking for the 100th newline, a block holding 30 newlines from p on is skipped
        // whole, leaving count at 70; a block holding 100 or more is searched with memchr.
        if (count > kCountBlocksBeyond) {
            const Position here = newlinesIn(p, static_cast<Position>(end - p));
            if (here < count) {
                count -= here;
                p = end;
            }
        }
        while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))))) {
            // The result is the position of the count-th newline at or after from; count 1 finds
            // the next one.
            if (--count == 0)
                return slot.start + static_cast<Position>(p - data);
            ++p;
        }
        if (!block->next)
            return -1;
        slot.start += block->length();
        slot.block = block->next;
    }
}

Position BlockStore::findNewlineBackward(AccessSlot& slot, Position before, Position count) const
{
    before = std::min(before, size());
    if (count < 1 || before <= 0)
        return -1;
    // Only newlines strictly before 'before' count, so the walk starts on the byte before it.
    moveTo(slot, before - 1);
    for (;;) {
        const TextBlock* block = slot.block;
        const char* data = block->data();
        // The first block searched is cut at 'before'; earlier blocks are searched whole.
        auto length = static_cast<std::size_t>(std::min(before - slot.start, block->length()));
        if (count > kCountBlocksBeyond) {
            const Position here = newlinesIn(data, static_cast<Position>(length));
            if (here < count) {
                count -= here;
                length = 0;
            }
        }
        while (length > 0) {
            // memrchr is a GNU extension that searches the bytes from the end.
            const auto* p = static_cast<const char*>(memrchr(data, '\n', length));
            if (!p)
                break;
            if (--count == 0)
                return slot.start + static_cast<Position>(p - data);
            // Cutting the length at the newline's offset leaves it and everything after it out of
            // the next search.
            length = static_cast<std::size_t>(p - data);
        }
        if (!block->prev)
            return -1;
        slot.block = block->prev;
        slot.start -= slot.block->length();
    }
}

Position BlockStore::insert(AccessSlot& slot, Position p, std::string_view bytes)
{
    assert(p >= 0 && p <= size());
    const Position n = static_cast<Position>(bytes.size());
    const Position newlines = newlinesIn(bytes.data(), n);

    moveTo(slot, p);
    // Text typed at a block boundary goes to the end of the earlier block.
    if (p == slot.start && slot.block->prev && !slot.block->prev->full()) {
        // Text typed at a block boundary goes into the earlier block's spare room: its offset then
        // equals its length, so the memmove below moves nothing and the next block's bytes are not
        // shifted.
        slot.block = slot.block->prev;
        slot.start -= slot.block->length();
    }

    const char* source = bytes.data();
    Position left = n;
    Position q = p;
    // Each turn either copies as much as fits into a block with room, or, when the block is full,
    // steps past it, splits it or puts a new block before it; bytes are shifted only inside blocks
    // that are not full.
    while (left > 0) {
        TextBlock* block = slot.block;
        const Position length = block->length();
        const Position offset = q - slot.start;
        if (!block->full()) {
            const Position m = std::min(TextBlock::kMaxLength - length, left);
            block->setLength(length + m);
            std::memmove(block->data() + offset + m, block->data() + offset, static_cast<std::size_t>(length - offset));
            std::memcpy(block->data() + offset, source, static_cast<std::size_t>(m));
            q += m;
            source += m;
            left -= m;
        } else if (offset == length) {
            slot.start += length;
            slot.block = block->next ? block->next : linkAfter(block);
        } else if (offset > 0) {
            // Split: the tail moves to a new block right after this one, and the
            // loop then appends at the end of the head.
            TextBlock* tail = linkAfter(block);
            // Example: 3 bytes at offset 4000 of a full block of length L: the L - 4000 bytes from
            // offset 4000 go to the new block, the head keeps 4000 bytes, and the next turn
            // inserts the 3 at its end.
            tail->setLength(length - offset);
            std::memcpy(tail->data(), block->data() + offset, static_cast<std::size_t>(length - offset));
            block->setLength(offset);
        } else {
            // A new empty block before the full one starts at the same position, so slot.start
            // stays.
            slot.block = linkBefore(block);
        }
    }

    size_.store(size() + n, std::memory_order_relaxed);
    newlines_.store(newlineCount() + newlines, std::memory_order_relaxed);
    // The count returned covers only the inserted bytes.
    return newlines;
}

Position BlockStore::remove(AccessSlot& slot, Position p, Position n, std::string* removed)
{
    assert(p >= 0 && n > 0 && p + n <= size());
    moveTo(slot, p);
    TextBlock* block = slot.block;
    Position offset = p - slot.start;
    Position left = n;
    Position newlines = 0;
    // Takes the bytes [offset, offset + count) of the block out of the text.
    const auto takeOut = [&](const TextBlock* from, Position at, Position count) {
        newlines += newlinesIn(from->data() + at, count);
        if (removed)
            removed->append(from->data() + at, static_cast<std::size_t>(count));
        left -= count;
    };
    // Three cases: the rest ends inside this block; it runs past the block's end from a middle
    // offset, so the tail goes and the walk goes on at offset 0 of the next block; or it covers
    // the whole block, which is unlinked.
    while (left > 0) {
        const Position length = block->length();
        if (offset + left <= length) {
            const Position count = left;
            takeOut(block, offset, count);
            if (offset == 0 && count == length) {
                // Unlinking rather than leaving an empty block keeps the rule verify checks: only
                // a lone block may be empty.
                unlink(block, slot);
            } else {
                std::memmove(block->data() + offset, block->data() + offset + count,
                             static_cast<std::size_t>(length - offset - count));
                block->setLength(length - count);
            }
        } else if (offset > 0) {
            takeOut(block, offset, length - offset);
            block->setLength(offset);
            block = block->next;
            offset = 0;
        } else {
            takeOut(block, 0, length);
            TextBlock* next = block->next;
            unlink(block, slot);
            block = next;
        }
    }
    size_.store(size() - n, std::memory_order_relaxed);
    newlines_.store(newlineCount() - newlines, std::memory_order_relaxed);
    return newlines;
}

void BlockStore::prepareAppend(std::size_t bytes)
{
    finishAppend();
    // Loads below 8 segments (16 MiB) take their blocks from the heap; an earlier append still
    // open is ended first, so its arena is closed.
    if (bytes < kArenaThreshold)
        return;
    // No text holds more than positions reach, however large the file.
    const auto most = static_cast<std::size_t>(std::numeric_limits<Position>::max());
    // Capped at the largest Position, since the text can hold no more.
    auto arena = std::make_unique<BlockArena>(std::min(bytes, most));
    appendArena_ = arena.get();
    arenas_.push_back(std::move(arena));
}

TextBlock* BlockStore::appendTarget(AccessSlot& slot)
{
    // The target is the last block while it has room; otherwise a block is offered in nextBlock_,
    // from the arena's next slot when one is left and from the heap otherwise, and it joins the
    // list only when appended puts bytes into it.
    moveTo(slot, size());
    TextBlock* last = slot.block;
    if (!last->full()) {
        last->reserveFull();
        return last;
    }
    if (!nextBlock_) {
        char* arenaSlot = appendArena_ ? appendArena_->takeSlot() : nullptr;
        nextBlock_ = arenaSlot ? std::make_unique<TextBlock>(*appendArena_, arenaSlot) : std::make_unique<TextBlock>();
        nextBlock_->reserveFull();
    }
    return nextBlock_.get();
}

std::span<char> BlockStore::appendRoom(AccessSlot& slot, std::size_t wanted)
{
    TextBlock* target = appendTarget(slot);
    char* const begin = target->data() + target->length();
    // Only the slot the arena handed out last has free slots directly behind it; a heap block or
    // an earlier slot offers just its own capacity.
    char* end = target->data() + target->capacity();
    // The free slots behind the arena's last one are room too.
    if (appendArena_ && appendArena_->isLastTaken(target->data()))
        end = appendArena_->segmentEnd(target->data());
    return {begin, std::min(static_cast<std::size_t>(end - begin), wanted)};
}

Position BlockStore::appended(AccessSlot& slot, Position n)
{
    // n must not exceed what the last appendRoom offered; bytes beyond the target's kMaxLength
    // then already lie in the arena slots that follow it.
    assert(n >= 0 && n <= TextBlock::kMaxLength * static_cast<Position>(BlockArena::kSlotsPerSegment));
    TextBlock* target = appendTarget(slot);
    const char* const text = target->data() + target->length();
    Position left = n;
    while (left > 0) {
        if (target == nextBlock_.get()) {
            // The offered block joins the list behind the last one.
            TextBlock* last = slot.block;
            nextBlock_->prev = last;
            last->next = nextBlock_.release();
            slot.start += last->length();
            slot.block = target;
        }
        // Example, if kMaxLength is 10000: 25000 bytes written from an empty target fill it, then
        // two more slots taken in order receive 10000 and 5000 bytes.
        const Position m = std::min(TextBlock::kMaxLength - target->length(), left);
        target->fill(target->length() + m);
        left -= m;
        if (left > 0) {
            // The next slot of the arena lies right behind this one.
            char* next = appendArena_->takeSlot();
            assert(next == target->data() + TextBlock::kMaxLength);
            nextBlock_ = std::make_unique<TextBlock>(*appendArena_, next);
            target = nextBlock_.get();
        }
    }
    // The appended bytes are contiguous from text even across slots, so one count covers them.
    const Position newlines = newlinesIn(text, n);
    size_.store(size() + n, std::memory_order_relaxed);
    newlines_.store(newlineCount() + newlines, std::memory_order_relaxed);
    return newlines;
}

void BlockStore::finishAppend()
{
    // An offered block that received no bytes is dropped; closing the arena returns its untouched
    // segments, and each arena with every slot given back is destroyed.
    nextBlock_.reset();
    if (appendArena_)
        appendArena_->close();
    appendArena_ = nullptr;
    std::erase_if(arenas_, [](const std::unique_ptr<BlockArena>& arena) { return arena->unused(); });
}

void BlockStore::overwrite(AccessSlot& slot, Position p, std::string_view bytes, std::string* replaced)
{
    assert(p >= 0 && static_cast<std::size_t>(size() - p) >= bytes.size());
    // Lengths do not change, so size_ stays and the newline total shifts only by the old bytes
    // against the new in each piece.
    Position newlines = newlineCount();
    while (!bytes.empty()) {
        moveTo(slot, p);
        char* const at = slot.block->data() + (p - slot.start);
        const auto count = std::min(bytes.size(), static_cast<std::size_t>(slot.start + slot.block->length() - p));
        const auto length = static_cast<Position>(count);
        if (replaced)
            replaced->append(at, count);
        // Example: writing "a\nb" over "\n\n\n" lowers the count by 2.
        newlines += newlinesIn(bytes.data(), length) - newlinesIn(at, length);
        std::memcpy(at, bytes.data(), count);
        bytes.remove_prefix(count);
        p += length;
    }
    newlines_.store(newlines, std::memory_order_relaxed);
}

void BlockStore::copy(AccessSlot& slot, Position from, Position to, std::string& out) const
{
    from = std::max(from, Position{0});
    to = std::min(to, size());
    if (from >= to)
        return;
    moveTo(slot, from);
    for (;;) {
        const TextBlock* block = slot.block;
        const Position begin = std::max(from, slot.start) - slot.start;
        const Position end = std::min(to, slot.start + block->length()) - slot.start;
        out.append(block->data() + begin, static_cast<std::size_t>(end - begin));
        if (to <= slot.start + block->length() || !block->next)
            return;
        slot.start += block->length();
        slot.block = block->next;
    }
}

void BlockStore::freeAllBlocks()
{
    while (first_) {
        TextBlock* next = first_->next;
        delete first_;
        first_ = next;
    }
    // After the append state is ended, one empty block restores the state of a new store.
    finishAppend();
    first_ = new TextBlock;
    size_.store(0, std::memory_order_relaxed);
    newlines_.store(0, std::memory_order_relaxed);
}

TextBlock* BlockStore::linkAfter(TextBlock* block)
{
    // New linked blocks come from the heap; only the append path takes arena slots.
    auto* added = new TextBlock;
    added->prev = block;
    added->next = block->next;
    if (block->next)
        block->next->prev = added;
    block->next = added;
    return added;
}

TextBlock* BlockStore::linkBefore(TextBlock* block)
{
    auto* added = new TextBlock;
    added->next = block;
    added->prev = block->prev;
    if (block->prev)
        block->prev->next = added;
    else
        first_ = added;
    block->prev = added;
    return added;
}

void BlockStore::unlink(TextBlock* block, AccessSlot& slot)
{
    TextBlock* prev = block->prev;
    TextBlock* next = block->next;
    if (prev)
        prev->next = next;
    else
        first_ = next;
    if (next)
        next->prev = prev;
    // A slot on the removed block moves to the next block, which now starts where the removed one
    // did, or else back to the previous block with its start reduced by that block's length.
    if (slot.block == block) {
        if (next) {
            slot.block = next;
        } else if (prev) {
            slot.block = prev;
            slot.start -= prev->length();
        }
    }
    delete block;
    // Removing the only block leaves a fresh empty one, so the list is never empty, and the slot
    // restarts at the front.
    if (!first_) {
        first_ = new TextBlock;
        slot = front();
    }
}

// Returns an empty string when the list agrees with size_ and newlines_, else a message about the
// first mismatch found.
std::string BlockStore::verify() const
{
    if (!first_)
        return "no block";
    if (first_->prev)
        return "the first block has a predecessor";
    Position total = 0;
    Position newlines = 0;
    std::size_t count = 0;
    for (const TextBlock* block = first_; block; block = block->next) {
        const std::string where = "block " + std::to_string(count) + ": ";
        // With an empty block allowed only when alone, a proper list has at most size() + 1
        // blocks; more means the walk is going round a loop.
        if (++count > static_cast<std::size_t>(size()) + 1)
            return "more blocks than bytes: the list is not terminated";
        if (block->length() < 0 || block->length() > TextBlock::kMaxLength)
            return where + "length " + std::to_string(block->length()) + " out of range";
        if (block->length() > block->capacity())
            return where + "length beyond capacity";
        if (block->length() == 0 && (block != first_ || block->next))
            return where + "empty block in a list of several";
        if (block->next && block->next->prev != block)
            return where + "next block does not point back";
        total += block->length();
        newlines += newlinesIn(block->data(), block->length());
    }
    if (total != size())
        return "block lengths add up to " + std::to_string(total) + ", size is " + std::to_string(size());
    if (newlines != newlineCount())
        return std::to_string(newlines) + " newlines in the blocks, count is " + std::to_string(newlineCount());
    return {};
}

std::string BlockStore::verify(const AccessSlot& slot) const
{
    // The slot is consistent when its block is in the list and its start equals the lengths of the
    // blocks before it.
    Position start = 0;
    for (const TextBlock* block = first_; block; block = block->next) {
        if (block == slot.block) {
            if (start == slot.start)
                return {};
            return "slot start " + std::to_string(slot.start) + ", block starts at " + std::to_string(start);
        }
        start += block->length();
    }
    return "slot block is not in the list";
}

void BlockStore::dump(std::FILE* text, std::FILE* bytes) const
{
    // Writes each block's raw bytes under a numbered banner to bytes, and its number, length,
    // address and any broken link to text.
    static constexpr char kBanner[] = "**************************************************\n";
    const TextBlock* previous = nullptr;
    int number = 0;
    for (const TextBlock* block = first_; block; block = block->next, ++number) {
        std::fputs(kBanner, bytes);
        std::fprintf(bytes, "* %d\n", number);
        std::fputs(kBanner, bytes);
        if (block->length() > 0)
            std::fwrite(block->data(), 1, static_cast<std::size_t>(block->length()), bytes);
        std::fputs("\n", bytes);

        std::fprintf(text, "Count: %d, size: %d, %p\n", number, block->length(), static_cast<const void*>(block));
        if (previous && previous->next != block)
            std::fprintf(text, "prevBlock->next mismatch: p %p, b %p\n", static_cast<const void*>(previous->next),
                         static_cast<const void*>(block));
        if (block->prev != previous)
            std::fprintf(text, "block->prev mismatch: b %p, p %p\n", static_cast<const void*>(block->prev),
                         static_cast<const void*>(previous));
        previous = block;
    }
}

}  // namespace zav
