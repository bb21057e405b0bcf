#pragma once

#include "buffer/Position.h"
#include "editwindow/LineLayout.h"

namespace zav {

class HexView;
class RowPainter;
class TextBuffer;

// Lays out and paints the lines of a hex view for one paint: the address, the
// sixteen bytes as hex digits and as characters. A byte takes the colours of the
// marked range, else of the block, else the text's; the cursor's byte shows in
// the cursor colours in the active field. Reads through the paint's read slot.
class HexLinePainter {
public:
    HexLinePainter(HexView& view, int slot);

    LineLayout layOut(Position lineStart) const;
    // Paints the line's row; answers the cells it takes.
    int paint(RowPainter& row, Position lineStart) const;

private:
    ColorCell byteColour(Position p) const;

    TextBuffer& buffer_;
    const int slot_;
    const bool hexAddress_;
    const bool dots_;
    const ColorCell text_;
    Position blockBegin_ = -1;
    Position blockEnd_ = -1;
    Position markedStart_ = -1;
    Position markedEnd_ = -1;
    Position cursor_ = 0;
    bool hexField_ = false;
};

}  // namespace zav
