/*
 * Checks LineLayout, which turns a line's bytes and per-byte colours into runs of display cells,
 * by writing each layout's cells as letters and comparing them with an expected string. Each
 * parameterised case builds a layout with tab width 4 and may overlay a block, by bytes in stream
 * mode or by cells in column mode, in the mark background. The cases show tabs expanding to the
 * next stop, keyword colours staying with their bytes and the block winning over keyword colour. A
 * separate test checks the cap at LineLayout::kMaxCells.
 */
#include "editwindow/LineLayout.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zav {
namespace {

constexpr ColorCell kPlain{0, 0xFFFFFF};
constexpr ColorCell kKeyword{0x0000FF, 0xFFFFFF};
constexpr int kMarkBackground = 0xCCCCCC;

// The cells of a layout as letters: the glyph for plain cells, 'k' for a keyword
// cell, 'B' for a block cell.
std::string cells(const LineLayout& layout)
{
    std::string shown;
    for (const LineLayout::Run& run : layout.runs()) {
        // Runs must tile the line without gaps or overlaps: each run starts at the cell where the
        // runs before it ended.
        EXPECT_EQ(static_cast<int>(shown.size()), run.firstCell);
        // The background is tested first, so a keyword cell inside a block shows as 'B'; tab cells
        // appear in the run text as blanks, giving one letter per cell.
        for (const char glyph : run.text)
            shown += run.background == kMarkBackground ? 'B' : run.foreground == kKeyword.foreground ? 'k' : glyph;
    }
    return shown;
}

// One colour per text byte: 'k' gives the keyword colour and any other character gives plain, so
// each case's pattern is as long as its text.
std::vector<ColorCell> colours(std::string_view pattern)
{
    std::vector<ColorCell> result;
    for (const char c : pattern)
        result.push_back(c == 'k' ? kKeyword : kPlain);
    return result;
}

struct Case {
    const char* what;
    const char* text;
    const char* colourPattern;  // 'k' marks a keyword byte
    int blockFrom;              // bytes (stream) or cells (column); -1 for none
    // End of the block, exclusive in both modes: bytes 1 to 3 of "a\tbc" cover the tab and 'b',
    // which take cells 1 to 4.
    int blockTo;
    bool column;
    const char* expected;
};

class LineLayoutCases : public ::testing::TestWithParam<Case> {};

TEST_P(LineLayoutCases, DrawsTheCellsOfALine)
{
    const Case& c = GetParam();
    // With stops every 4 cells, the tab in "abcd\tx" starts on a stop and fills a whole stop,
    // putting 'x' at cell 8.
    LineLayout layout(c.text, colours(c.colourPattern), 4);
    if (c.blockFrom >= 0) {
        if (c.column)
            layout.overlayCells(c.blockFrom, c.blockTo, 0, kMarkBackground);
        else
            layout.overlayBytes(c.blockFrom, c.blockTo, 0, kMarkBackground);
    }
    EXPECT_EQ(cells(layout), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineLayoutCases,
    ::testing::Values(Case{"plain text", "ab c", "....", -1, 0, false, "ab c"},
                      Case{"a tab runs to the next stop", "a\tb", "...", -1, 0, false, "a   b"},
                      Case{"a tab at a stop is a full stop wide", "abcd\tx", "......", -1, 0, false, "abcd    x"},
                      Case{"keyword colours follow tabs", "\tif x", "xkk..", -1, 0, false, "    kk x"},
                      Case{"a stream block covers its bytes, tab cells included", "a\tbc", "....", 1, 3, false,
                           "aBBBBc"},
                      Case{"the block overrides the keyword colour", "if x", "kk..", 0, 1, false, "Bk x"},
                      Case{"a column block counts display cells", "\tab", "...", 3, 5, true, "   BBb"},
                      Case{"a column block past a short line adds blank cells", "ab", "..", 3, 6, true, "ab BBB"}),
    [](const auto& info) { return test::caseName(info.index, info.param.what); });

TEST(LineLayoutTest, KeepsAtMostAThousandCells)
{
    const std::string tabs(600, '\t');
    // At width 8, 600 tabs would need 4800 cells, so the count has to stop at the cap.
    LineLayout layout(tabs, {}, 8);
    EXPECT_EQ(layout.cellCount(), LineLayout::kMaxCells);
    // A byte whose cell would lie past the cap maps to kMaxCells, one past the last cell kept.
    EXPECT_EQ(layout.cellOfByte(599), LineLayout::kMaxCells);
    // A column block reaching past the cap adds no blank cells, unlike the short-line case, which
    // pads the line up to the block's end.
    layout.overlayCells(990, 2000, 0, kMarkBackground);
    EXPECT_EQ(layout.cellCount(), LineLayout::kMaxCells);
}

}  // namespace
}  // namespace zav
