/*
 * Keeps two lists under one mutex: entries_ pairs owners with buffers, newest first, and held_
 * owns each registered buffer together with a visit count and a released flag. Once a buffer's
 * last entry goes, retire moves it into a local vector that the caller destroys after unlocking.
 * While visits hold the buffer, retire only flags it, and the last giveBack retires it.
 */
#include "buffer/BufferRegistry.h"

#include "platform/Paths.h"

#include <algorithm>

namespace zav {

TextBuffer* BufferRegistry::findBuffer(std::string_view name) const
{
    // A name beginning with '*' is compared as given; any other becomes a full path before the
    // mutex is taken.
    const std::string wanted = !name.empty() && name.front() == '*' ? std::string(name) : platform::fullPath(name);
    std::lock_guard lock(mutex_);
    for (const BufferInfo& entry : entries_) {
        if (entry.buffer->name() == wanted)
            return entry.buffer;
    }
    return nullptr;
}

TextBuffer& BufferRegistry::registerBuffer(const void* owner, std::unique_ptr<TextBuffer> buffer)
{
    // The reference is taken before the move, since buffer is empty afterwards.
    TextBuffer& registered = *buffer;
    std::lock_guard lock(mutex_);
    held_.push_back({std::move(buffer)});
    // Inserting at the front is what makes lookups and visits meet the newest entry first.
    entries_.insert(entries_.begin(), {owner, &registered});
    return registered;
}

bool BufferRegistry::registerBuffer(const void* owner, TextBuffer& buffer)
{
    std::lock_guard lock(mutex_);
    const Held* held = findHeld(&buffer);
    // A released buffer is waiting only for running visits to end, so it must not gain an owner
    // again.
    if (!held || held->released)
        return false;
    entries_.insert(entries_.begin(), {owner, &buffer});
    return true;
}

void BufferRegistry::releaseBuffers(const void* owner)
{
    std::vector<std::unique_ptr<TextBuffer>> doomed;
    {
        std::lock_guard lock(mutex_);
        std::vector<TextBuffer*> candidates;
        // An owner registered twice for one buffer puts it twice in candidates; the second retire
        // then finds nothing in held_ and returns.
        std::erase_if(entries_, [&](const BufferInfo& entry) {
            if (entry.owner != owner)
                return false;
            candidates.push_back(entry.buffer);
            return true;
        });
        for (TextBuffer* buffer : candidates) {
            // A buffer that another owner's entry still names survives.
            if (!isNamed(buffer))
                retire(buffer, doomed);
        }
    }
    // Destroyed here, outside the mutex: destruction waits for the buffer's readers.
    doomed.clear();
}

void BufferRegistry::forEachBuffer(const std::function<void(TextBuffer&)>& visit)
{
    std::vector<TextBuffer*> buffers;
    {
        std::lock_guard lock(mutex_);
        for (const BufferInfo& entry : entries_) {
            // A buffer with several entries is visited once, and its counted visit keeps it in
            // held_ even if its entries are released meanwhile.
            if (std::find(buffers.begin(), buffers.end(), entry.buffer) == buffers.end()) {
                buffers.push_back(entry.buffer);
                ++findHeld(entry.buffer)->visits;
            }
        }
    }
    // Gives buffers [from, to) back; one released meanwhile dies now.
    const auto giveBack = [&](std::size_t from, std::size_t to) {
        std::vector<std::unique_ptr<TextBuffer>> doomed;  // dies after the lock is released
        std::lock_guard lock(mutex_);
        for (std::size_t i = from; i < to; ++i) {
            Held* held = findHeld(buffers[i]);
            // Example: visits is 1 and releaseBuffers set released during the visit, so the count
            // drops to 0 and the buffer is retired now.
            if (--held->visits == 0 && held->released)
                retire(buffers[i], doomed);
        }
    };
    std::size_t visited = 0;
    try {
        while (visited < buffers.size()) {
            visit(*buffers[visited]);
            ++visited;
            // Giving each buffer back right after its visit lets a released one die before the
            // next visit.
            giveBack(visited - 1, visited);
        }
    } catch (...) {
        // visited still indexes the buffer that threw, so it and all unvisited ones are given back
        // and no count stays raised.
        giveBack(visited, buffers.size());
        throw;
    }
}

std::string BufferRegistry::nextScratchName()
{
    std::lock_guard lock(mutex_);
    return "*scratch" + std::to_string(scratchCounter_++) + "*";
}

std::vector<BufferInfo> BufferRegistry::entries() const
{
    std::lock_guard lock(mutex_);
    return entries_;
}

bool BufferRegistry::isNamed(const TextBuffer* buffer) const
{
    // Called with the mutex held.
    return std::any_of(entries_.begin(), entries_.end(), [&](const BufferInfo& entry) { return entry.buffer == buffer; });
}

void BufferRegistry::retire(TextBuffer* buffer, std::vector<std::unique_ptr<TextBuffer>>& doomed)
{
    const auto held = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.buffer.get() == buffer; });
    if (held == held_.end())
        return;
    held->released = true;
    if (held->visits > 0)
        return;
    // Ownership moves out to the caller's vector, which destroys the buffer after unlocking.
    doomed.push_back(std::move(held->buffer));
    held_.erase(held);
}

BufferRegistry::Held* BufferRegistry::findHeld(const TextBuffer* buffer)
{
    const auto held = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.buffer.get() == buffer; });
    return held == held_.end() ? nullptr : &*held;
}

BufferRegistry& bufferRegistry()
{
    // Never destroyed: at exit, worker threads may still read buffers, and
    // destroying a buffer waits for its readers. Buffers go with their controls.
    static BufferRegistry& instance = *new BufferRegistry;
    return instance;
}

TextBuffer* findBuffer(std::string_view name)
{
    return bufferRegistry().findBuffer(name);
}

TextBuffer& registerBuffer(const void* owner, std::unique_ptr<TextBuffer> buffer)
{
    return bufferRegistry().registerBuffer(owner, std::move(buffer));
}

bool registerBuffer(const void* owner, TextBuffer& buffer)
{
    return bufferRegistry().registerBuffer(owner, buffer);
}

void releaseBuffers(const void* owner)
{
    return bufferRegistry().releaseBuffers(owner);
}

std::string nextScratchName()
{
    return bufferRegistry().nextScratchName();
}

}  // namespace zav
