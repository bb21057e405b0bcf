#pragma once

#include <string>

namespace zav {

class Graphics;

// A fixed-pitch font as the view window lays rows out with it: every character
// takes one cell of cellWidth pixels, every row lineHeight pixels, and glyphs
// stand descent pixels above the row's bottom edge.
struct CellFont {
    std::string name = "Courier";
    int pointSize = 10;
    int cellWidth = 8;
    int lineHeight = 16;
    int descent = 4;

    // Measures the font on the surface (at least one pixel each way).
    static CellFont measure(Graphics& surface, const std::string& name, int pointSize);
    // Makes the font, with the style bits (bold 1, italic 2, underline 4), the
    // surface's current one.
    void select(Graphics& surface, int fontAttributes = 0) const;
};

}  // namespace zav
