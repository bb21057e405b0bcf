#pragma once

#include "buffer/TextBuffer.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

// One use of a buffer: the control (or other owner) that shows it. The owner is
// only an identity; the registry never touches it.
struct BufferInfo {
    const void* owner = nullptr;
    TextBuffer* buffer = nullptr;
};

// Pairs every buffer with every owner that uses it. Opening a file that is
// already open finds its buffer here and shares it; a buffer lives as long as at
// least one entry names it and is destroyed with its last one.
//
// Every operation may be called from any thread: the entries are guarded by a
// mutex, and forEachBuffer lets another thread (autosave) visit the buffers
// while controls register and release: a buffer released during the visit dies
// only after its visit. Buffers are destroyed outside the mutex, since that
// waits for their readers.
class BufferRegistry {
public:
    BufferRegistry() = default;
    BufferRegistry(const BufferRegistry&) = delete;
    BufferRegistry& operator=(const BufferRegistry&) = delete;

    // The buffer whose name equals name, newest entry first; nothing when none.
    // A name beginning with '*' is compared as it is, any other is first made a
    // full path; names are compared byte for byte. The buffer stays alive until
    // its entries are released, which happens on the thread that owns controls.
    TextBuffer* findBuffer(std::string_view name) const;

    // Registers a new buffer under its first owner; the registry takes it over.
    TextBuffer& registerBuffer(const void* owner, std::unique_ptr<TextBuffer> buffer);
    // Registers a buffer already in the registry under one more owner; false
    // (and nothing changes) for a buffer the registry does not hold.
    bool registerBuffer(const void* owner, TextBuffer& buffer);

    // Removes every entry of the owner and destroys each of its buffers that no
    // other entry names any more.
    void releaseBuffers(const void* owner);

    // Calls visit for every buffer once, newest entry first. The registry stays
    // free to register and release meanwhile.
    void forEachBuffer(const std::function<void(TextBuffer&)>& visit);

    // "*scratch0*", "*scratch1*", ...: the names of texts without a file.
    std::string nextScratchName();

    // The entries, newest first (a copy).
    std::vector<BufferInfo> entries() const;

private:
    bool isNamed(const TextBuffer* buffer) const;
    // Moves the buffer out for destruction, unless a visit holds it.
    void retire(TextBuffer* buffer, std::vector<std::unique_ptr<TextBuffer>>& doomed);

    struct Held {
        std::unique_ptr<TextBuffer> buffer;
        int visits = 0;         // running visits that hold it
        bool released = false;  // no entry names it; dies after the last visit
    };
    Held* findHeld(const TextBuffer* buffer);

    mutable std::mutex mutex_;
    std::vector<BufferInfo> entries_;  // newest first
    std::vector<Held> held_;
    int scratchCounter_ = 0;
};

// The process's registry and shortcuts to it.
BufferRegistry& bufferRegistry();
TextBuffer* findBuffer(std::string_view name);
TextBuffer& registerBuffer(const void* owner, std::unique_ptr<TextBuffer> buffer);
bool registerBuffer(const void* owner, TextBuffer& buffer);
void releaseBuffers(const void* owner);
std::string nextScratchName();

}  // namespace zav
