/*
 * Records each byte's left x, then the x past the last byte: with tab size 4 and cell width 2, the
 * bytes a, tab, b stand at columns 1, 2, 5 and end at 6, giving edges 0, 2, 8, 10.
 */
#include "view/FixedCellMetrics.h"

#include "view/DisplayColumns.h"

namespace zav {

void FixedCellMetrics::layoutLine(std::string_view line, int tabSize, std::vector<int>& edges) const
{
    edges.clear();
    edges.reserve(line.size() + 1);
    int column = 1;
    for (const char byte : line) {
        edges.push_back(leftOffset() + (column - 1) * cellWidth_);
        column = nextDisplayColumn(column, byte, tabSize);
    }
    edges.push_back(leftOffset() + (column - 1) * cellWidth_);
}

}  // namespace zav
