/*
 * Turns a line's bytes into display cells and keeps the map back from bytes to cells. The
 * constructor expands tabs and records each byte's first cell, with the cell count at the end. The
 * overlay methods recolour a range of cells while keeping each cell's font attributes, and runs
 * groups neighbouring cells of equal colours and font for drawing.
 */
#include "editwindow/LineLayout.h"

#include <algorithm>

namespace zav {

LineLayout::LineLayout(std::string_view bytes, std::span<const ColorCell> colours, int tabSize)
{
    tabSize = std::max(1, tabSize);
    byteCells_.reserve(bytes.size() + 1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int cell = static_cast<int>(cells_.size());
        byteCells_.push_back(std::min(cell, kMaxCells));
        const ColorCell colour = i < colours.size() ? colours[i] : ColorCell{};
        // A tab reaches the next multiple of tabSize. With tabSize 4, a tab at cell 6 takes 2
        // cells and a tab at cell 8 takes 4.
        const int width = bytes[i] == '\t' ? tabSize - cell % tabSize : 1;
        const char glyph = bytes[i] == '\t' || bytes[i] == '\0' ? ' ' : bytes[i];
        // Cells stop at kMaxCells, so bytes past that point take no cells and map to kMaxCells.
        for (int k = 0; k < width && static_cast<int>(cells_.size()) < kMaxCells; ++k)
            cells_.push_back({glyph, colour});
    }
    // The trailing entry is the cell count, so cellOfByte of the byte count gives the end of the
    // line.
    byteCells_.push_back(static_cast<int>(cells_.size()));
}

int LineLayout::cellOfByte(int byte) const
{
    if (byte < 0)
        return 0;
    // Bytes at or past the end clamp to that trailing entry, so overlays that reach past the line
    // stop at its last cell.
    return byteCells_[std::min(static_cast<std::size_t>(byte), byteCells_.size() - 1)];
}

void LineLayout::overlayBytes(int from, int to, int foreground, int background)
{
    const int first = cellOfByte(from);
    const int last = cellOfByte(to);
    for (int c = first; c < last; ++c)
        cells_[static_cast<std::size_t>(c)].colour = {foreground, background, cells_[static_cast<std::size_t>(c)].colour.fontAttributes, true};
}

void LineLayout::overlayCells(int from, int to, int foreground, int background)
{
    from = std::clamp(from, 0, kMaxCells);
    to = std::clamp(to, 0, kMaxCells);
    // Padding copies the last cell's colour, or uses a default ColorCell on an empty line, before
    // the loop recolours the padded cells.
    if (to > cellCount() && from < to) {
        const ColorCell blank = cells_.empty() ? ColorCell{} : cells_.back().colour;
        cells_.resize(static_cast<std::size_t>(to), Cell{' ', blank});
    }
    for (int c = from; c < to; ++c)
        cells_[static_cast<std::size_t>(c)].colour = {foreground, background, cells_[static_cast<std::size_t>(c)].colour.fontAttributes, true};
}

std::vector<LineLayout::Run> LineLayout::runs() const
{
    std::vector<Run> result;
    for (std::size_t c = 0; c < cells_.size(); ++c) {
        const ColorCell& colour = cells_[c].colour;
        // A new run starts whenever the foreground, background or font attributes change. The
        // overlay flag is not compared.
        if (result.empty() || result.back().foreground != colour.foreground ||
            result.back().background != colour.background || result.back().fontAttributes != colour.fontAttributes)
            result.push_back({static_cast<int>(c), {}, colour.foreground, colour.background, colour.fontAttributes});
        result.back().text.push_back(cells_[c].glyph);
    }
    return result;
}

}  // namespace zav
