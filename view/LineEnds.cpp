/*
 * Finds line-end units and steps positions out of them, reading byte by byte through the caller's
 * slot.
 */
#include "view/LineEnds.h"

#include "buffer/TextBuffer.h"

namespace zav {

Position lineEndUnitAt(TextBuffer& buffer, int slot, Position p)
{
    // Anything but a CR, or a CR in the last byte, is a unit of 1.
    if (buffer.charAt(slot, p) != '\r' || p + 1 >= buffer.size())
        return 1;
    if (buffer.charAt(slot, p + 1) == '\n')
        return 2;
    if (buffer.charAt(slot, p + 1) == '\r' && p + 2 < buffer.size() && buffer.charAt(slot, p + 2) == '\n')
        return 3;
    return 1;
}

Position contentEnd(TextBuffer& buffer, int slot, Position lineStart, Position lineBreak)
{
    if (lineBreak >= buffer.size())
        return buffer.size();
    Position end = lineBreak;
    // At most two CRs are stripped, never before lineStart: "ab\r\r\n" with the break at 4 ends at
    // 2.
    for (int crs = 0; crs < 2 && end > lineStart && buffer.charAt(slot, end - 1) == '\r'; ++crs)
        --end;
    return end;
}

Position outOfLineEnd(TextBuffer& buffer, int slot, Position p)
{
    if (p <= 0 || p >= buffer.size())
        return p;
    const char here = buffer.charAt(slot, p);
    // On the '\n' of "ab\r\n" (p = 3) this gives 2; positions 0 and from the size on are returned
    // unchanged.
    if (here == '\n')
        return contentEnd(buffer, slot, 0, p);
    // Between the two CRs of CR CR LF.
    if (here == '\r' && buffer.charAt(slot, p - 1) == '\r' && p + 1 < buffer.size() &&
        buffer.charAt(slot, p + 1) == '\n')
        return p - 1;
    return p;
}

}  // namespace zav
