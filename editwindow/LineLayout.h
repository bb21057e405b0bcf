#pragma once

#include "syntax/ColorCell.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

// One text line as it is drawn: display cells (tabs expanded to the next stop),
// each with its colours, then overlays (block, marked range) on top, then runs of
// equal colours and font for the painter. Cells are counted from 0 at the first
// text column; the line shows at most kMaxCells of them.
class LineLayout {
public:
    static constexpr int kMaxCells = 1000;

    struct Run {
        int firstCell = 0;
        std::string text;  // one byte per cell
        int foreground = 0;
        int background = 0;
        int fontAttributes = 0;

        bool operator==(const Run&) const = default;
    };

    // bytes: the line as shown (no line end); colours: one cell per byte.
    LineLayout(std::string_view bytes, std::span<const ColorCell> colours, int tabSize);

    // The cells of the bytes from ... to-1 (stream block, marked range).
    void overlayBytes(int from, int to, int foreground, int background);
    // The cells of the display columns from ... to-1 (column block), adding blank
    // cells when the line ends before `to`.
    void overlayCells(int from, int to, int foreground, int background);

    int cellCount() const { return static_cast<int>(cells_.size()); }
    // The first cell of a byte (the cell count for a byte at or past the end).
    int cellOfByte(int byte) const;
    std::vector<Run> runs() const;

private:
    struct Cell {
        char glyph;
        ColorCell colour;
    };

    std::vector<Cell> cells_;
    std::vector<int> byteCells_;  // first cell of each byte, then the cell count
};

}  // namespace zav
