#pragma once

#include "buffer/TextBuffer.h"

namespace zav {

// Holds a read slot on a buffer for one scope, waiting as long as a writer is inside.
class ReadAccess {
public:
    explicit ReadAccess(TextBuffer& buffer) : buffer_(buffer), slot_(buffer.readRequest()) {}
    ReadAccess(const ReadAccess&) = delete;
    ReadAccess& operator=(const ReadAccess&) = delete;
    ~ReadAccess() { buffer_.readRelease(slot_); }

    int slot() const { return slot_; }

private:
    TextBuffer& buffer_;
    const int slot_;
};

// Holds a buffer for writing for one scope, with a writer slot unless asked not to.
class WriteAccess {
public:
    explicit WriteAccess(TextBuffer& buffer, bool withSlot = true)
        : buffer_(buffer), withSlot_(withSlot), slot_(buffer.writeRequest(withSlot))
    {
    }
    WriteAccess(const WriteAccess&) = delete;
    WriteAccess& operator=(const WriteAccess&) = delete;
    ~WriteAccess() { buffer_.writeRelease(withSlot_); }

    // -1 without a slot.
    int slot() const { return slot_; }

private:
    TextBuffer& buffer_;
    const bool withSlot_;
    const int slot_;
};

}  // namespace zav
