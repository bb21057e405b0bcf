#pragma once

#include "buffer/Position.h"
#include "editwindow/LineLayout.h"

#include <string>
#include <utility>
#include <vector>

namespace zav {

class AsciiView;
class RowPainter;
class TextBuffer;
class View;

// Lays out and paints the lines of a text view for one paint: the left margin
// (position marker and line number), the line's first kMaxShownBytes bytes in
// the colours of the view's syntax colouring, tabs to the next stop, then on top
// the block (stream or column), the marked range and the highlighted line, then
// guide lines and the mark of a CR CR LF line end. It reads the text through the
// paint's read slot and takes what every line needs from the view once.
class TextLinePainter {
public:
    static constexpr int kMaxShownBytes = 999;

    // What a line shows, before it is drawn.
    struct Line {
        LineLayout layout;
        std::string margin;  // the margin's cells
        bool marked = false;  // a kept position lies on the line: marker colours
        bool doubledCr = false;
        int shownBytes = 0;
        int restBackground = 0;  // the row right of the cells
    };

    TextLinePainter(View& view, int slot);

    // The margin's width in cells for the settings now (0: no margin).
    static int marginCells();

    Line layOut(Position lineStart, Position lineNumber) const;
    // Paints the line's row; answers the cells its text takes.
    int paint(RowPainter& row, Position lineStart, Position lineNumber) const;

private:
    // Lays the block over the line; true when it holds the line end.
    bool overlayBlock(LineLayout& layout, Position lineStart, Position contentEnd, int shown) const;

    View& view_;
    TextBuffer& buffer_;
    const int slot_;
    const int tabSize_;
    const int marginCells_;
    const AsciiView* ascii_;
    Position blockBegin_ = -1;
    Position blockEnd_ = -1;
    bool columnBlock_ = false;
    Position blockLeft_ = 0;   // column block: display columns, 1-based, left < right
    Position blockRight_ = 0;
    Position markedStart_ = -1;
    Position markedEnd_ = -1;
    Position highlight_ = -1;
    std::vector<Position> kept_;                     // saved and visible pushed positions, sorted
    std::vector<std::pair<Position, int>> numbered_;  // numbered positions with their digit
    std::vector<int> guides_;
};

}  // namespace zav
