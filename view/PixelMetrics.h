#pragma once

#include <string_view>
#include <vector>

namespace zav {

// How a text view measures x: the width of one character cell, the x of the
// first column, and the left edge of every byte of a line. The view window
// measures with its font; headless code uses FixedCellMetrics. Any consistent
// measurement serves: the view only compares x values it got from here.
class PixelMetrics {
public:
    virtual ~PixelMetrics() = default;

    virtual int cellWidth() const = 0;
    virtual int leftOffset() const = 0;
    // Fills edges with the left edge of each byte of the line (tabs advancing to
    // the next stop of tabSize cells) followed by the x just past its last byte,
    // so edges holds line.size() + 1 values.
    virtual void layoutLine(std::string_view line, int tabSize, std::vector<int>& edges) const = 0;
};

}  // namespace zav
