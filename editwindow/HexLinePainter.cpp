/*
 * Builds the coloured cells of one hex-view row and hands their runs to a RowPainter. The
 * constructor takes the settings, block, marked range, cursor and active field from the view once,
 * so every row of a paint uses the same state. layOut formats the row's bytes, blanks control
 * characters in the character field, and colours each byte's two hex digits and its character cell
 * through byteColour. The cursor's byte takes the cursor colours, but only in the active field.
 */
#include "editwindow/HexLinePainter.h"

#include "buffer/TextBuffer.h"
#include "state/EditorSettings.h"
#include "view/HexView.h"
#include "editwindow/RowPainter.h"

#include <algorithm>
#include <vector>

namespace zav {

HexLinePainter::HexLinePainter(HexView& view, int slot)
    : buffer_(view.getBuffer()),
      slot_(slot),
      hexAddress_(settings().hexOffsetsInHex.load() != 0),
      dots_(settings().hexControlCharsAsDots.load() != 0),
      text_{settings().textForeground.load(), settings().textBackground.load()}
{
    // Without a valid block, both ends stay -1, so p >= -1 && p < -1 never holds and no byte takes
    // block colours.
    if (view.hasValidBlockMark()) {
        blockBegin_ = view.getBlockStart();
        blockEnd_ = view.getBlockEnd();
    }
    markedStart_ = view.markedRangeStart();
    markedEnd_ = view.markedRangeEnd();
    cursor_ = view.getPosition();
    hexField_ = view.field() == HexView::Field::hex;
}

ColorCell HexLinePainter::byteColour(Position p) const
{
    // The marked range wins over the block, and markedStart_ -1 means there is no range. Both
    // ranges are half-open.
    if (markedStart_ >= 0 && p >= markedStart_ && p < markedEnd_)
        return {settings().hilitefg.load(), settings().hilitebg.load()};
    if (p >= blockBegin_ && p < blockEnd_)
        return {settings().markfg.load(), settings().markbg.load()};
    return text_;
}

LineLayout HexLinePainter::layOut(Position lineStart) const
{
    // A short last line gets fewer bytes, and a lineStart at or past the end gets 0. Example: a
    // 20-byte buffer with lineStart 16 gives count 4.
    const Position count = std::clamp<Position>(buffer_.size() - lineStart, 0, HexView::kBytesPerLine);
    const std::string bytes = buffer_.copyText(slot_, lineStart, count);
    std::string text = HexView::formatLine(lineStart, bytes, hexAddress_, dots_);
    // Control bytes have no glyph of their own (and a tab would not stay in its cell).
    for (std::size_t c = HexView::kCharacterFieldCell; c < text.size(); ++c)
        if (static_cast<unsigned char>(text[c]) < 32)
            text[c] = ' ';

    std::vector<ColorCell> colours(text.size(), text_);
    const ColorCell cursor{settings().hexcursorfg.load(), settings().hexcursorbg.load()};
    for (Position i = 0; i < count; ++i) {
        const Position p = lineStart + i;
        const ColorCell colour = byteColour(p);
        // Each byte owns three hex cells, two digits and a blank. For example, byte 2 starts at
        // kHexFieldCell + 6.
        const auto hexCell = static_cast<std::size_t>(HexView::kHexFieldCell + 3 * i);
        const auto charCell = static_cast<std::size_t>(HexView::kCharacterFieldCell + i);
        colours[hexCell] = colours[hexCell + 1] = p == cursor_ && hexField_ ? cursor : colour;
        // The blank between two bytes of one block or range joins them.
        if (i + 1 < count && colour != text_ && byteColour(p + 1) == colour)
            colours[hexCell + 2] = colour;
        colours[charCell] = p == cursor_ && !hexField_ ? cursor : colour;
    }
    // The cursor may stand just past the last byte.
    if (cursor_ == lineStart + count && count < HexView::kBytesPerLine) {
        const auto cell = static_cast<std::size_t>(hexField_ ? HexView::kHexFieldCell + 3 * count
                                                             : HexView::kCharacterFieldCell + count);
        colours[cell] = cursor;
        if (hexField_)
            colours[cell + 1] = cursor;
    }
    // A tab size of 1 is used because control bytes are already blanked; colours holds one entry
    // per character of the formatted text.
    return LineLayout(text, colours, 1);
}

int HexLinePainter::paint(RowPainter& row, Position lineStart) const
{
    const LineLayout layout = layOut(lineStart);
    row.drawRuns(layout.runs(), text_.background);
    return layout.cellCount();
}

}  // namespace zav
