/*
 * Measures a fixed-pitch font by selecting it and reading the width of "M", the line height and
 * the descent, each clamped so that cell width and line height are never zero.
 */
#include "editwindow/CellFont.h"

#include "toolkit/Graphics.h"

#include <algorithm>

namespace zav {

CellFont CellFont::measure(Graphics& surface, const std::string& name, int pointSize)
{
    CellFont font;
    font.name = name;
    font.pointSize = pointSize;
    font.select(surface);
    font.cellWidth = std::max(1, surface.textWidth("M"));
    font.lineHeight = std::max(1, surface.lineHeight());
    font.descent = std::max(0, surface.descent());
    return font;
}

void CellFont::select(Graphics& surface, int fontAttributes) const
{
    surface.selectFont(name, pointSize, -1, -1, fontAttributes);
}

}  // namespace zav
