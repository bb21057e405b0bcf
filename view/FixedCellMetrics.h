#pragma once

#include "view/PixelMetrics.h"

namespace zav {

// Every character one cell wide, tabs to the next tab stop: x is the display
// column's cell. What headless views and the tests measure with.
class FixedCellMetrics : public PixelMetrics {
public:
    explicit FixedCellMetrics(int cellWidth = 1, int leftOffset = 0) : cellWidth_(cellWidth), leftOffset_(leftOffset) {}

    int cellWidth() const override { return cellWidth_; }
    int leftOffset() const override { return leftOffset_; }
    void layoutLine(std::string_view line, int tabSize, std::vector<int>& edges) const override;

private:
    int cellWidth_;
    int leftOffset_;
};

}  // namespace zav
