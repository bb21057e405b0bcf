#pragma once

#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "state/EditorSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zav::test {

// Buffers in these tests live on the heap: a fixture member (gtest makes fixtures
// with new) or a unique_ptr. ThreadSanitizer knows a mutex by its address, and a
// std::mutex never reports its end, so a buffer on the stack would inherit the
// lock order of whatever mutex an earlier test left at that address.
class WithBuffer : public ::testing::Test {
protected:
    TextBuffer buffer;
};

// The whole text of a buffer.
inline std::string textOf(TextBuffer& buffer)
{
    ReadAccess access(buffer);
    return buffer.copyText(access.slot(), 0, buffer.size());
}

// The lengths of the buffer's blocks, front to back.
inline std::vector<Position> blockLengths(TextBuffer& buffer)
{
    ReadAccess access(buffer);
    std::vector<Position> lengths;
    BlockCursor cursor;
    for (auto piece = buffer.firstBlockForWriting(cursor); piece; piece = buffer.nextBlockForWriting(cursor))
        lengths.push_back(static_cast<Position>(piece->size()));
    return lengths;
}

// One edit under its own write lock, as a command would make it.
inline bool insertAt(TextBuffer& buffer, Position position, std::string_view bytes, EditOptions options = {})
{
    WriteAccess access(buffer);
    return buffer.insertText(access.slot(), position, bytes, options);
}

inline Position removeAt(TextBuffer& buffer, Position position, Position length, EditOptions options = {})
{
    WriteAccess access(buffer);
    return buffer.removeText(access.slot(), position, length, options);
}

// Sets maxUndoSize for one scope.
class ScopedUndoLimit {
public:
    explicit ScopedUndoLimit(int limit) : old_(settings().maxUndoSize.exchange(limit)) {}
    ScopedUndoLimit(const ScopedUndoLimit&) = delete;
    ScopedUndoLimit& operator=(const ScopedUndoLimit&) = delete;
    ~ScopedUndoLimit() { settings().maxUndoSize.store(old_); }

private:
    int old_;
};

}  // namespace zav::test
