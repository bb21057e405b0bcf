/*
 * Rewrites the buffer's text from UTF-8 or UTF-16 to editor bytes in place, under one write lock.
 * The pieces are converted one at a time and swapped in from the front, with silent edits. The
 * buffer's undo history is then cleared and its encoding is set.
 */
#include "buffer/BufferConversion.h"

#include "buffer/AnsiConverter.h"
#include "buffer/BufferAccess.h"
#include "buffer/BufferLoader.h"

#include <string>

namespace zav {

namespace {
// The number of bytes copied and converted per step.
constexpr Position kPiece = 10000;  // a block's worth
}

std::size_t convertFromUnicode(TextBuffer& buffer, int encoding)
{
    if (encoding != Encoding::kUtf8 && encoding != Encoding::kUtf16)
        return 0;
    std::size_t replaced = 0;
    {
        WriteAccess access(buffer);
        const int slot = access.slot();
        const std::string start = buffer.copyText(slot, 0, 3);
        const int mark = detectMark(start);
        const ByteOrder order = mark == Encoding::kUtf16 ? markByteOrder(start) : ByteOrder::littleEndian;
        // The mark is removed only when it belongs to the requested encoding. Its length is what
        // stripMark takes off the first bytes.
        if (mark == encoding)
            buffer.removeText(slot, 0, static_cast<Position>(start.size() - stripMark(start).size()), kSilentEdit);

        // The converted text replaces the original piece by piece from the
        // front; it is never longer, so the rest stays where it was.
        AnsiConverter converter(encoding, order);
        std::string converted;
        // buffer.size() is read again on each pass because every swap can shorten the text. at
        // moves past the converted bytes, so the next piece starts right after them.
        for (Position at = 0; at < buffer.size();) {
            const std::string piece = buffer.copyText(slot, at, kPiece);
            converted.clear();
            converter.toAnsi(piece, converted);
            buffer.removeText(slot, at, static_cast<Position>(piece.size()), kSilentEdit);
            buffer.insertText(slot, at, converted, kSilentEdit);
            at += static_cast<Position>(converted.size());
        }
        converted.clear();
        // Flushes whatever the converter still holds after the last piece.
        converter.finish(converted);
        buffer.insertText(slot, buffer.size(), converted, kSilentEdit);
        replaced = converter.replaced();

        buffer.clearUndoHistory();
        buffer.setEncoding(encoding);
    }
    // The report comes only after the access scope has closed, so the lock is no longer held.
    if (replaced > 0)
        reportReplacedCharacters(buffer.name(), replaced);
    return replaced;
}

}  // namespace zav
