#pragma once

#include "editwindow/LineLayout.h"

#include <string_view>
#include <vector>

namespace zav {

class Graphics;
struct CellFont;

// Draws one row of the view window on the cell grid: the left margin (never
// scrolled), the runs of a laid-out line shifted by the horizontal offset and
// clipped at the margin, the rest of the row, and thin decorations. Rows are
// addressed by their bottom edge in the surface's bottom-up coordinates.
class RowPainter {
public:
    static constexpr int kGuideColour = 0xCCCCCC;
    static constexpr int kDoubledCrColour = 0x008200;

    RowPainter(Graphics& surface, const CellFont& font, int margin, int horizontalOffset);

    // The row whose bottom edge is at y.
    void setRow(int bottom) { bottom_ = bottom; }
    int cellX(int cell) const;

    // The margin's cells, from x = 0.
    void drawMargin(std::string_view cells, int foreground, int background);
    // The runs, then the rest of the row in the background given.
    void drawRuns(const std::vector<LineLayout::Run>& runs, int restBackground);
    // A one-pixel vertical line at the left edge of a cell.
    void drawGuide(int cell);
    // The mark after a line that ends with CR CR LF, in the cell given.
    void drawDoubledCrMarker(int cell);

private:
    Graphics& surface_;
    const CellFont& font_;
    const int margin_;
    const int offset_;
    const int right_;
    int bottom_ = 0;
};

}  // namespace zav
