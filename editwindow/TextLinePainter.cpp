/*
 * Builds and paints one text-view row. The constructor reads the settings and the view state once
 * per paint: the block and column-block bounds, the marked range, the highlight, the numbered and
 * kept positions, and the guide columns. layOut reads a line through the read slot, hides up to
 * two CRs before the LF, colours the bytes through the view's syntax colouring, lays the block,
 * the marked range and the highlight on top, and fills the margin. paint then draws the runs, the
 * guides, the CR CR LF mark and the margin, in that order.
 */
#include "editwindow/TextLinePainter.h"

#include "buffer/TextBuffer.h"
#include "state/EditorSettings.h"
#include "syntax/ViewColoring.h"
#include "view/AsciiView.h"
#include "view/View.h"
#include "editwindow/RowPainter.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace zav {

namespace {

constexpr int kMaxLineNumberCells = 10;

}  // namespace

TextLinePainter::TextLinePainter(View& view, int slot)
    : view_(view),
      buffer_(view.getBuffer()),
      slot_(slot),
      tabSize_(std::max(1, settings().tabsize.load())),
      marginCells_(marginCells()),
      ascii_(dynamic_cast<const AsciiView*>(&view))
{
    if (view.hasValidBlockMark()) {
        blockBegin_ = view.getBlockStart();
        blockEnd_ = view.getBlockEnd();
        // Column blocks apply only to ASCII views. minmax orders the columns, so a block marked
        // right to left still gives left <= right.
        if (settings().columnblock.load() != 0 && ascii_) {
            columnBlock_ = true;
            std::tie(blockLeft_, blockRight_) = std::minmax(ascii_->getMarkBeginColumn(), ascii_->getMarkEndColumn());
        }
    }
    markedStart_ = view.markedRangeStart();
    markedEnd_ = view.markedRangeEnd();
    highlight_ = view.highlightPosition();
    // Numbered positions only feed the margin, so they are gathered only when there is a margin.
    if (marginCells_ > 0) {
        for (int n = 0; n < View::kNumberedPositions; ++n)
            if (const Position p = view.numberedPos(n); p >= 0)
                numbered_.emplace_back(p, n);
    }
    // The marker colours show where positions are kept, when the user wants that.
    if (marginCells_ > 0 && settings().showSavedPos.load() != 0) {
        kept_ = view.savedPositions();
        for (const View::StackEntry& entry : view.positionStack())
            if (entry.visible)
                kept_.push_back(entry.position);
        for (const auto& [p, n] : numbered_)
            kept_.push_back(p);
        // Sorted so that layOut can find with lower_bound whether a kept position lies in
        // [lineStart, next).
        std::sort(kept_.begin(), kept_.end());
    }
    if (ascii_)
        guides_ = ascii_->delimitorLines();
}

int TextLinePainter::marginCells()
{
    if (settings().showLeftMarginInfo.load() == 0)
        return 0;
    // One marker cell, then the line number and a blank cell.
    if (settings().showLineNumbers.load() == 0)
        return 1;
    // Example: a width of 5 gives 1 marker + 5 digits + 1 blank = 7 cells; widths are clamped to
    // 1..10.
    return 1 + std::clamp(settings().lineNumberWidth.load(), 1, kMaxLineNumberCells) + 1;
}

TextLinePainter::Line TextLinePainter::layOut(Position lineStart, Position lineNumber) const
{
    const Position newline = buffer_.findNewline(slot_, lineStart);
    // A last line without an LF gets next one past the buffer end, so a position at the very end
    // still counts as on that line.
    const Position next = newline < 0 ? buffer_.size() + 1 : newline + 1;
    Position contentEnd = newline < 0 ? buffer_.size() : newline;
    // A line ends with LF, CR LF or CR CR LF; the CRs are not shown.
    int crs = 0;
    // CRs are removed only when an LF was found, and at most two of them. Example: "ab\r\r\n"
    // gives crs 2, and doubledCr is set.
    while (newline >= 0 && crs < 2 && contentEnd > lineStart && buffer_.charAt(slot_, contentEnd - 1) == '\r') {
        --contentEnd;
        ++crs;
    }
    const auto shown = static_cast<int>(std::min<Position>(contentEnd - lineStart, kMaxShownBytes));

    // The bytes and one cell past them, where a block that holds the line end shows.
    std::string text = buffer_.copyText(slot_, lineStart, shown);
    text.push_back(' ');
    std::vector<ColorCell> colours(text.size(),
                                   ColorCell{settings().textForeground.load(), settings().textBackground.load()});
    if (const ViewColoring* coloring = ViewColoring::of(view_))
        coloring->computeRuns(lineStart, text, ColorDevice::screen, colours);

    // The row right of the text continues the line end's cell when a stream block,
    // the marked range or the highlight holds it.
    Line line{LineLayout(text, colours, tabSize_), {}, false, crs == 2, shown, colours.back().background};
    if (overlayBlock(line.layout, lineStart, contentEnd, shown))
        line.restBackground = settings().markbg.load();
    const int hilitefg = settings().hilitefg.load();
    const int hilitebg = settings().hilitebg.load();
    // The end is clamped to shown + 1, so the range can cover the extra cell but nothing past it.
    if (markedStart_ >= 0 && markedEnd_ > lineStart && markedStart_ <= contentEnd) {
        line.layout.overlayBytes(static_cast<int>(std::max<Position>(markedStart_ - lineStart, 0)),
                                 static_cast<int>(std::min<Position>(markedEnd_ - lineStart, shown + 1)), hilitefg,
                                 hilitebg);
        if (markedEnd_ > contentEnd)
            line.restBackground = hilitebg;
    }
    // The highlight covers the whole shown line plus its extra cell, and only when it stands at
    // this line's start.
    if (highlight_ >= 0 && highlight_ == lineStart) {
        line.layout.overlayBytes(0, shown + 1, hilitefg, hilitebg);
        line.restBackground = hilitebg;
    }

    if (marginCells_ > 0) {
        line.margin.assign(static_cast<std::size_t>(marginCells_), ' ');
        const auto firstKept = std::lower_bound(kept_.begin(), kept_.end(), lineStart);
        // lower_bound finds the first kept position at or after lineStart, and the line is marked
        // when that position is before next.
        line.marked = firstKept != kept_.end() && *firstKept < next;
        for (const auto& [p, n] : numbered_)
            if (p >= lineStart && p < next)
                line.margin[0] = static_cast<char>('0' + n);
        if (marginCells_ > 1) {
            const std::size_t width = static_cast<std::size_t>(marginCells_ - 2);
            char number[24];
            std::snprintf(number, sizeof number, "%*u", static_cast<int>(width), static_cast<unsigned>(lineNumber));
            const std::string_view digits(number);
            // A number wider than its field keeps its last digits.
            line.margin.replace(1, width, digits.substr(digits.size() - width));
        }
    }
    return line;
}

bool TextLinePainter::overlayBlock(LineLayout& layout, Position lineStart, Position contentEnd, int shown) const
{
    if (blockBegin_ < 0)
        return false;
    const int fg = settings().markfg.load();
    const int bg = settings().markbg.load();
    if (columnBlock_) {
        // Columns are 1-based and cells 0-based, hence the -1. Example: columns 3..7 overlay cells
        // 2..5. A column block never colours the rest of the row.
        if (contentEnd >= blockBegin_ && lineStart <= blockEnd_)
            layout.overlayCells(static_cast<int>(blockLeft_ - 1), static_cast<int>(blockRight_ - 1), fg, bg);
        return false;
    }
    // The stream block skips lines it ends at or before, and lines whose content end lies before
    // its begin.
    if (blockEnd_ <= lineStart || blockBegin_ > contentEnd)
        return false;
    layout.overlayBytes(static_cast<int>(std::max<Position>(blockBegin_ - lineStart, 0)),
                        static_cast<int>(std::min<Position>(blockEnd_ - lineStart, shown + 1)), fg, bg);
    // True when the block runs past the content end, so the row right of the text takes the
    // block's background.
    return blockEnd_ > contentEnd;
}

int TextLinePainter::paint(RowPainter& row, Position lineStart, Position lineNumber) const
{
    const Line line = layOut(lineStart, lineNumber);
    row.drawRuns(line.layout.runs(), line.restBackground);
    // Guides are drawn after the runs, so they lie on top of the text background.
    for (const int column : guides_)
        row.drawGuide(column);
    if (line.doubledCr)
        row.drawDoubledCrMarker(line.layout.cellOfByte(line.shownBytes));
    if (marginCells_ > 0) {
        const bool marked = line.marked;
        row.drawMargin(line.margin, marked ? settings().markerfg.load() : settings().leftMarginfg.load(),
                       marked ? settings().markerbg.load() : settings().leftMarginbg.load());
    }
    return line.layout.cellCount();
}

}  // namespace zav
