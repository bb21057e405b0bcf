/*
 * Draws one row of cell-grid text onto a Graphics surface. It is built with the margin width in
 * pixels and the horizontal scroll offset, and setRow then gives each row's bottom edge before
 * anything is drawn for that row, because every method draws at bottom_. cellX maps cells to
 * pixels, and anything right of the margin is clipped between margin_ and the surface width.
 */
#include "editwindow/RowPainter.h"

#include "toolkit/Graphics.h"
#include "editwindow/CellFont.h"

#include <algorithm>
#include <array>

namespace zav {

RowPainter::RowPainter(Graphics& surface, const CellFont& font, int margin, int horizontalOffset)
    : surface_(surface), font_(font), margin_(margin), offset_(horizontalOffset), right_(surface.width())
{
}

// Example: with margin 40, offset 16 and cell width 8, cell 3 starts at x = 40 - 16 + 24 = 48.
int RowPainter::cellX(int cell) const { return margin_ - offset_ + cell * font_.cellWidth; }

void RowPainter::drawMargin(std::string_view cells, int foreground, int background)
{
    if (margin_ <= 0)
        return;
    font_.select(surface_);
    surface_.setForeground(foreground);
    surface_.setBackground(background);
    // The margin starts at x 0 and ignores offset_, so it never scrolls.
    surface_.drawTextCells(0, bottom_ + font_.descent - 1, Rect{0, bottom_, margin_, font_.lineHeight}, cells,
                           font_.cellWidth);
}

void RowPainter::drawRuns(const std::vector<LineLayout::Run>& runs, int restBackground)
{
    const int baseline = bottom_ + font_.descent - 1;
    int x = cellX(0);
    for (const LineLayout::Run& run : runs) {
        // x is reset from each run's firstCell; after the loop it lies past the last run, where
        // the fill of the rest of the row begins.
        x = cellX(run.firstCell);
        const int width = static_cast<int>(run.text.size()) * font_.cellWidth;
        // The clip starts at margin_, so scrolled text never paints over the margin. drawTextCells
        // still gets the unclipped x, so glyphs keep their place on the grid.
        const int left = std::max(x, margin_);
        const int right = std::min(x + width, right_);
        if (left < right) {
            font_.select(surface_, run.fontAttributes);
            surface_.setForeground(run.foreground);
            surface_.setBackground(run.background);
            surface_.drawTextCells(x, baseline, Rect{left, bottom_, right - left, font_.lineHeight}, run.text,
                                   font_.cellWidth);
        }
        x += width;
    }
    // With no runs, x stays at cellX(0), and the fill never starts left of the margin.
    const int left = std::max(x, margin_);
    if (left < right_) {
        surface_.setBackground(restBackground);
        surface_.fillRect(left, bottom_, right_ - left, font_.lineHeight);
    }
}

void RowPainter::drawGuide(int cell)
{
    const int x = cellX(cell);
    if (x < margin_ || x >= right_)
        return;
    surface_.setForeground(kGuideColour);
    surface_.drawLine(x, bottom_, x, bottom_ + font_.lineHeight - 1);
}

void RowPainter::drawDoubledCrMarker(int cell)
{
    // A bent arrow pointing down and left, on a grid of four units a cell wide.
    static constexpr std::array<Point, 10> kShape{{{3, 1}, {3, 6}, {2, 6}, {2, 3}, {1, 3},
                                                   {1, 4}, {0, 2}, {1, 0}, {1, 1}, {3, 1}}};
    const int x = cellX(cell);
    if (x < margin_ || x >= right_)
        return;
    // unit is a quarter cell and at least 1 pixel. The shape is 7 units tall, and lift centres it:
    // lineHeight 16 with cellWidth 8 gives unit 2 and lift (16 - 14) / 2 = 1.
    const int unit = std::max(1, font_.cellWidth / 4);
    const int lift = std::max(0, (font_.lineHeight - 7 * unit) / 2);
    std::array<Point, kShape.size()> points;
    for (std::size_t i = 0; i < kShape.size(); ++i)
        points[i] = {x + kShape[i].x * unit, bottom_ + lift + kShape[i].y * unit};
    surface_.setForeground(kDoubledCrColour);
    surface_.setBackground(kDoubledCrColour);
    surface_.drawPolygon(points);
}

}  // namespace zav
