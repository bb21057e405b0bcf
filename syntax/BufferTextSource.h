#pragma once

#include "syntax/TextSource.h"

#include <string>

namespace zav {

class TextBuffer;

// A buffer's text read through a slot the caller holds (a read slot, or the
// writer's own inside a change notification). Pieces are copied out a block of
// bytes at a time.
class BufferTextSource : public TextSource {
public:
    BufferTextSource(TextBuffer& buffer, int slot) : buffer_(buffer), slot_(slot) {}

    Position size() const override;
    std::string_view chunk(Position from) override;

private:
    static constexpr Position kPieceSize = 64 * 1024;

    TextBuffer& buffer_;
    const int slot_;
    std::string piece_;
};

}  // namespace zav
