/*
 * Reads a buffer's bytes through the caller's slot, copying up to 64 KiB per chunk into piece_. A
 * returned view lasts only until the next chunk call.
 */
#include "syntax/BufferTextSource.h"

#include "buffer/TextBuffer.h"

namespace zav {

Position BufferTextSource::size() const
{
    return buffer_.size();
}

std::string_view BufferTextSource::chunk(Position from)
{
    piece_ = buffer_.copyText(slot_, from, kPieceSize);
    return piece_;
}

}  // namespace zav
