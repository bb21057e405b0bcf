#pragma once

#include <string_view>

namespace zav {

// Display columns count from 1; every byte takes one column except a tab, which
// advances to the next tab stop. Tab stops are at k * tabSize + 1.

// The display column after a byte that stands at `column`.
inline int nextDisplayColumn(int column, char byte, int tabSize)
{
    if (byte == '\t' && tabSize > 0)
        return ((column - 1) / tabSize + 1) * tabSize + 1;
    return column + 1;
}

// The display column just after the bytes, starting from column 1.
inline int displayColumnAfter(std::string_view bytes, int tabSize)
{
    int column = 1;
    for (const char byte : bytes)
        column = nextDisplayColumn(column, byte, tabSize);
    return column;
}

// The first tab stop after a display column.
inline int nextTabStop(int column, int tabSize)
{
    return nextDisplayColumn(column, '\t', tabSize);
}

}  // namespace zav
