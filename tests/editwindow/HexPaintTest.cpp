/*
 * Paints a hex view of a small buffer through a view window into an off-screen bitmap and checks
 * the colour and ink of chosen cells. It then checks that the window's table of painted rows
 * follows edits and scrolls, and finally checks the bytes info bar's text and drawing. The fixture
 * fills the buffer before it creates the HexView and makes it the window's view; the destructor
 * detaches the view before the view is destroyed. Cells are found by the font's cell width. Rows
 * are found by the line height, counted down from the bitmap's height.
 */
#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "state/EditorSettings.h"
#include "tests/toolkit/ToolkitEnvironment.h"
#include "toolkit/BmpGraphics.h"
#include "toolkit/Palette.h"
#include "view/HeadlessHolder.h"
#include "view/HexView.h"
#include "editwindow/BytesInfo.h"
#include "editwindow/ViewWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace zav {
namespace {

// A hex view of a small buffer in a view window.
class HexPaintTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 120;

    HexPaintTest()
    {
        {
            WriteAccess access(buffer);
            // Twenty bytes: row 0 holds bytes 0–15, and row 1 holds the line feed at 16 and "XYZ"
            // at 17–19, since the line table's second row starts at 16.
            buffer.insertText(access.slot(), 0, "0123456789abcdef\nXYZ", kSilentEdit);
        }
        view = std::make_unique<HexView>(&holder, buffer, nullptr);
        window.setView(view.get());
    }
    ~HexPaintTest() override { window.setView(nullptr); }

    Bitmap painted()
    {
        // The bitmap is filled first, so any pixel the window leaves unpainted keeps that fill.
        BmpGraphics picture(kWidth, kHeight, 0x123456);
        window.paint(Rect{0, 0, kWidth, kHeight}, picture);
        return picture.bitmap();
    }
    // The top-left pixel of a cell of a row (a pixel no glyph covers).
    int cellX(int cell) const { return cell * window.font().cellWidth; }
    // Pixel y grows upward in this bitmap, so the top pixel row of text row n is kHeight - n *
    // lineHeight - 1.
    int rowY(int row) const { return kHeight - row * window.lineHeight() - 1; }
    // The ink of a cell: pixels other than its background.
    int inkIn(const Bitmap& picture, int cell, int row, int background) const
    {
        // Scans the cell's rectangle from its top pixel row down to the next row's top, exclusive,
        // and counts the pixels that differ from the background.
        int ink = 0;
        for (int x = cellX(cell); x < cellX(cell + 1); ++x)
            for (int y = rowY(row); y > rowY(row + 1); --y)
                ink += picture.pixel(x, y) != background;
        return ink;
    }

    TextBuffer buffer{"/nonexistent/hex-test.bin"};
    ViewWindow window{nullptr, 0, 0, kWidth, kHeight};
    HeadlessHolder holder;
    std::unique_ptr<HexView> view;
};

TEST_F(HexPaintTest, PaintsTheAddressTheBytesTheCursorAndTheBlock)
{
    // The block covers bytes 2 to 4, with its end exclusive at 5. In the hex field each byte takes
    // three cells (two digits and a blank), so byte 2 starts at cell +6. The blank at +8 lies
    // inside the block, while the blank after byte 4 at +14 does not.
    view->jumpToPosition(2);
    view->markAtCursor();
    view->beginMark();
    view->jumpToPosition(5);
    view->endMark();
    ASSERT_EQ(view->getBlockStart(), 2);
    ASSERT_EQ(view->getBlockEnd(), 5);
    // Position 16 is the line feed, so 17 is 'X' in cell 1 of row 1's character field; its hex
    // digits sit at +3 and +4.
    view->jumpToPosition(17);  // 'X' on line 2, in the character field
    const Bitmap picture = painted();
    const int text = settings().textBackground.load();
    const int mark = settings().markbg.load();
    const int cursor = settings().hexcursorbg.load();
    const struct {
        const char* what;
        int cell;
        int row;
        int colour;
    } cells[] = {
        {"address", 0, 0, text},
        {"hex digit of byte 0", HexView::kHexFieldCell, 0, text},
        {"hex digit of byte 2 in the block", HexView::kHexFieldCell + 6, 0, mark},
        {"blank between two block bytes", HexView::kHexFieldCell + 8, 0, mark},
        {"blank after the block", HexView::kHexFieldCell + 14, 0, text},
        {"character of byte 4 in the block", HexView::kCharacterFieldCell + 4, 0, mark},
        {"cursor byte in the character field", HexView::kCharacterFieldCell + 1, 1, cursor},
        {"cursor byte's hex digits: not the active field", HexView::kHexFieldCell + 3, 1, text},
        {"past the last byte", HexView::kHexFieldCell + 12, 1, text},
    };
    for (const auto& c : cells)
        EXPECT_EQ(picture.pixel(cellX(c.cell), rowY(c.row)), c.colour) << c.what;
    // Text stands where the bytes are, nothing past them; rows past the end are blank.
    EXPECT_GT(inkIn(picture, 7, 1, text), 0) << "last address digit";
    EXPECT_GT(inkIn(picture, HexView::kHexFieldCell + 3, 1, text), 0) << "hex digit of 'X'";
    EXPECT_GT(inkIn(picture, HexView::kCharacterFieldCell + 3, 1, text), 0) << "'Z'";
    // Byte 16 is the line feed, so its character cell must stay empty; cell +12 of the hex field
    // and cell +4 of the character field lie past byte 19.
    EXPECT_EQ(inkIn(picture, HexView::kCharacterFieldCell, 1, text), 0) << "a line feed has no glyph";
    EXPECT_EQ(inkIn(picture, HexView::kHexFieldCell + 12, 1, text), 0);
    EXPECT_EQ(inkIn(picture, HexView::kCharacterFieldCell + 4, 1, text), 0);
    // The text has only two rows, so row 2 gets the colour of the area below the text.
    EXPECT_EQ(picture.pixel(cellX(1), rowY(2)), ViewWindow::kBelowTextColour);

    // Switching the active field moves the cursor colour from the character cell to the hex digits
    // of the same byte.
    view->switchField();
    const Bitmap hexField = painted();
    EXPECT_EQ(hexField.pixel(cellX(HexView::kHexFieldCell + 3), rowY(1)), cursor);
    EXPECT_EQ(hexField.pixel(cellX(HexView::kCharacterFieldCell + 1), rowY(1)), text);
}

TEST_F(HexPaintTest, AnEditRepaintsFromItsRowOn)
{
    {
        WriteAccess access(buffer);
        buffer.insertText(access.slot(), buffer.size(), std::string(200, 'x'), kSilentEdit);
    }
    window.setVisible(true);
    test::pump(20);
    const auto before = window.paintedRows();
    {
        WriteAccess access(buffer);
        // Inserting at 18 shifts every byte from row 1 on, so every row but row 0 is repainted.
        // Row 1 still starts at 16.
        buffer.insertText(access.slot(), 18, "!");
    }
    test::pump(20);
    EXPECT_EQ(window.paintedRows() - before, static_cast<std::uint64_t>(window.lineTable().size() - 1));
    EXPECT_EQ(window.lineTable()[1].start, 16);
}

TEST_F(HexPaintTest, TheLineTableFollowsRandomEditsAndScrolls)
{
    // A fixed seed makes a failing step repeat.
    std::mt19937 random(11);
    for (int step = 0; step < 300; ++step) {
        {
            WriteAccess access(buffer);
            const auto at = static_cast<Position>(random() % static_cast<unsigned>(buffer.size() + 1));
            // Insertion is forced while the buffer is under 20 bytes; a removal is clamped to the
            // bytes after the chosen position.
            if (random() % 2 == 0 || buffer.size() < 20)
                buffer.insertText(access.slot(), at, std::string(1 + random() % 40, 'h'));
            else
                buffer.removeText(access.slot(), at, std::min<Position>(1 + random() % 40, buffer.size() - at));
        }
        if (random() % 3 == 0)
            window.scrollToLine(static_cast<Position>(random() % static_cast<unsigned>(view->lineCount())) + 1);
        // Painting brings the line table up to date before it is checked.
        painted();
        const std::vector<ViewWindow::Row> table = window.lineTable();
        const Position first = window.windowStartLine();
        for (std::size_t i = 0; i < table.size(); ++i) {
            const Position line = first + static_cast<Position>(i);
            // Line n starts at (n - 1) * kBytesPerLine; rows past the last line must hold
            // kPastEnd.
            const Position expected =
                line <= view->lineCount() ? (line - 1) * HexView::kBytesPerLine : ViewWindow::Row::kPastEnd;
            ASSERT_EQ(table[i].start, expected) << "step " << step << " row " << i;
        }
    }
}

TEST(BytesInfoTest, ShowsTheBytesAsNumbersInItsFace)
{
    BytesInfo bar(nullptr, 0, 0, 600, 10);
    const int height = bar.preferredHeight();
    bar.setSize(600, height);
    bar.setBytes(ByteValues{{0xFF, 0xFF, 0xFF, 0xFF}});
    // Four 0xFF bytes read at each width: all ones give -1 when signed and 255, 65535 or
    // 4294967295 when unsigned.
    EXPECT_EQ(bar.bytes().text(), "byte: 255   int16: -1   uint16: 65535   int32: -1   uint32: 4294967295");
    BmpGraphics picture(600, height, 0x123456);
    bar.paint(Rect{0, 0, 600, height}, picture);
    const Bitmap& bitmap = picture.bitmap();
    EXPECT_EQ(bitmap.pixel(300, height - 1), Palette::buttonShadow()) << "frame";
    int ink = 0;
    int inkLeft = 600;
    // The scan skips the one-pixel frame on every side. Ink is any pixel other than the button
    // face, and the leftmost ink must begin within three pixels after the text indent.
    for (int x = 1; x < 599; ++x)
        for (int y = 1; y < height - 1; ++y)
            if (bitmap.pixel(x, y) != Palette::buttonFace()) {
                ++ink;
                inkLeft = std::min(inkLeft, x);
            }
    EXPECT_GT(ink, 100);
    EXPECT_GE(inkLeft, BytesInfo::kTextIndent);
    EXPECT_LE(inkLeft, BytesInfo::kTextIndent + 3);
}

}  // namespace
}  // namespace zav
