#pragma once

#include "buffer/Position.h"
#include "buffer/TextBuffer.h"

#include <cstdint>
#include <string_view>

namespace zav {

// Reads a buffer byte by byte, forwards, backwards or at random, through a slot
// the calling thread holds, keeping the block it last read from so that most
// bytes cost a comparison and a load. The buffer must not change while a reader
// is in use.
class BufferReader {
public:
    BufferReader(TextBuffer& buffer, int slot) : buffer_(buffer), slot_(slot) {}

    Position size() const { return buffer_.size(); }

    // The byte at p; 0 outside the text.
    unsigned char at(Position p)
    {
        const auto offset = static_cast<std::uint32_t>(p - start_);
        if (offset < static_cast<std::uint32_t>(block_.size()))
            return static_cast<unsigned char>(block_[offset]);
        block_ = buffer_.blockAt(slot_, p, start_);
        return block_.empty() ? 0 : static_cast<unsigned char>(block_[static_cast<std::size_t>(p - start_)]);
    }

private:
    TextBuffer& buffer_;
    const int slot_;
    std::string_view block_;
    Position start_ = 0;
};

}  // namespace zav
