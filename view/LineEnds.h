#pragma once

#include "buffer/Position.h"

namespace zav {

class TextBuffer;

// Line ends of text: LF, CR LF or CR CR LF. Up to two CR bytes right before a
// '\n' belong to the line end; any other CR is text. All read through a slot
// of the calling thread.

// Bytes of the line-end unit starting at p: 3 for CR CR LF, 2 for CR LF, else 1.
Position lineEndUnitAt(TextBuffer& buffer, int slot, Position p);

// Where a line's content ends, given the position of its '\n' (or the size of
// the text for the last line).
Position contentEnd(TextBuffer& buffer, int slot, Position lineStart, Position lineBreak);

// p itself, or the start of the line-end unit p stands inside of.
Position outOfLineEnd(TextBuffer& buffer, int slot, Position p);

}  // namespace zav
