/*
 * Paints a ViewWindow showing an AsciiView into an off-screen BmpGraphics picture and checks pixel
 * colours: the margin, a keyword's background, block marking, how italic glyphs keep to their
 * cells, the 999-byte limit per line, a paint held back while another thread holds the buffer for
 * writing, and vertical and sideways scrolling. The buffer's name ends in .wt, the extension of
 * the language that addLanguage reads, so "if" gets a background of its own. Rows count from 0 at
 * the top and cells from 0 at the first text column; rowY and cellX turn them into the picture's
 * bottom-up pixel coordinates.
 */
#include "view/window/ViewWindow.h"

#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "state/EditorSettings.h"
#include "syntax/SyntaxList.h"
#include "syntax/SyntaxReader.h"
#include "syntax/ViewColoring.h"
#include "tests/toolkit/ToolkitEnvironment.h"
#include "toolkit/BmpGraphics.h"
#include "view/AsciiView.h"
#include "view/HeadlessHolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace zav {
namespace {

// The language sets background 0,200,0 for "if"; 200 is 0xC8 in the green byte.
constexpr int kKeywordBackground = 0x00C800;

// A language whose keyword "if" has a background of its own, easy to find in pixels.
void addLanguage()
{
    // The syntax list is shared by every test in the process, so the language is read only once,
    // by whichever test comes first.
    static std::once_flag once;
    std::call_once(once, [] {
        const auto error = SyntaxReader(syntaxList(), " \t,.;:+-*/\"'/(){}[]<>")
                               .read("name = \"WindowTest\" extensions = .wt\n"
                                     "set background = 0,200,0 keyword = if\n"
                                     "set background = default set fontattribute = italic eolcomment = \"//\"");
        ASSERT_EQ(error, std::nullopt);
    });
}

// A text view of a buffer in a shown view window.
class ViewWindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 200;

    // The language must be known before open makes a view of the .wt buffer.
    explicit ViewWindowTest() { addLanguage(); }

    void open(std::string_view text)
    {
        {
            WriteAccess access(buffer);
            buffer.insertText(access.slot(), 0, text, kSilentEdit);
        }
        // The view uses the window's metrics, so its columns and the window's pixel cells agree.
        view = std::make_unique<AsciiView>(&holder, buffer, nullptr, window.metrics());
        coloring = std::make_unique<ViewColoring>(*view);
        window.setView(view.get());
        window.setVisible(true);
        test::pump();
    }

    ~ViewWindowTest() override
    {
        // The window drops its view first so that nothing paints through it; after that the
        // colouring goes before the view it was made over.
        window.setView(nullptr);
        coloring.reset();
        view.reset();
    }

    // The window painted into a picture of its size.
    Bitmap painted()
    {
        // The window never paints with the fill colour, so any pixel still holding it was left
        // untouched; the writer test checks exactly that.
        BmpGraphics picture(kWidth, kHeight, 0x123456);
        window.paint(Rect{0, 0, kWidth, kHeight}, picture);
        return picture.bitmap();
    }

    // A pixel of a cell that no glyph covers: the top left one (row 0 at the top,
    // cell 0 the first text column).
    int cellX(int cell) const
    {
        // Subtracting the horizontal offset keeps cellX valid after sideways scrolling: at offset
        // 880 cells, cell 901 lands 21 cells right of the margin.
        return window.marginWidth() + cell * window.metrics().cellWidth() - window.horizontalOffset();
    }
    // Row 0 maps to y = kHeight - 1, the topmost pixel line of the picture.
    int rowY(int row) const { return kHeight - row * window.lineHeight() - 1; }

    TextBuffer buffer{"/nonexistent/window-test.wt"};
    ViewWindow window{nullptr, 0, 0, kWidth, kHeight};
    HeadlessHolder holder;
    std::unique_ptr<AsciiView> view;
    std::unique_ptr<ViewColoring> coloring;
};

TEST_F(ViewWindowTest, PaintsTheMarginTheKeywordsAndTheBlock)
{
    // Offsets: "if" 0..1, 'x' at 3, newline at 4, "abc" at 5..7; block 6..8 marks 'b' and 'c',
    // cells 1 and 2 of row 1.
    open("if x\nabc\n");
    view->setBlockStart(6);
    view->setBlockEnd(8);
    const Bitmap picture = painted();
    EXPECT_EQ(picture.pixel(1, rowY(0)), settings().leftMarginbg.load());
    EXPECT_EQ(picture.pixel(cellX(0), rowY(0)), kKeywordBackground);
    EXPECT_EQ(picture.pixel(cellX(3), rowY(0)), settings().textBackground.load());
    EXPECT_EQ(picture.pixel(cellX(0), rowY(1)), settings().textBackground.load());
    EXPECT_EQ(picture.pixel(cellX(1), rowY(1)), settings().markbg.load());
    EXPECT_EQ(picture.pixel(cellX(2), rowY(1)), settings().markbg.load());
    // The bottom-right pixel lies below the last line of text.
    EXPECT_EQ(picture.pixel(kWidth - 1, 1), ViewWindow::kBelowTextColour);
}

TEST_F(ViewWindowTest, ABlockOverSeveralLinesStartsAtItsFirstByte)
{
    open("0123456789\nabcdef\nxyz\n");
    view->setBlockStart(4);
    view->setBlockEnd(20);
    const Bitmap picture = painted();
    const int text = settings().textBackground.load();
    const int mark = settings().markbg.load();
    const struct {
        int row;
        int cell;
        int colour;
    } cells[] = {{0, 0, text}, {0, 3, text}, {0, 4, mark}, {0, 10, mark}, {1, 0, mark}, {1, 6, mark},
                 {2, 0, mark}, {2, 1, mark}, {2, 2, text}, {2, 20, text}};
    for (const auto& c : cells)
        EXPECT_EQ(picture.pixel(cellX(c.cell), rowY(c.row)), c.colour) << "row " << c.row << " cell " << c.cell;
}

TEST_F(ViewWindowTest, ABlockStartingInAColouredLineLeavesItsStartAlone)
{
    open("// a comment\nnext\n");
    view->setBlockStart(5);
    view->setBlockEnd(15);
    const Bitmap picture = painted();
    // The comment's own background is set to the default, so the unmarked start of the line keeps
    // the text background.
    EXPECT_EQ(picture.pixel(cellX(0) + 3, rowY(0)), settings().textBackground.load());
    EXPECT_EQ(picture.pixel(cellX(4), rowY(0)), settings().textBackground.load());
    EXPECT_EQ(picture.pixel(cellX(5), rowY(0)), settings().markbg.load());
    EXPECT_EQ(picture.pixel(cellX(1), rowY(1)), settings().markbg.load());
}

TEST_F(ViewWindowTest, EveryCharacterStandsInItsCellWithOrWithoutABlock)
{
    // An italic comment, long enough for a fraction of a pixel per cell to add up,
    // with a bar in cell 38.
    open("//" + std::string(36, ' ') + "|\n");
    const Bitmap plain = painted();
    view->setBlockStart(10);
    view->setBlockEnd(20);
    const Bitmap marked = painted();

    const int background = settings().textBackground.load();
    const int top = rowY(0);
    int moved = 0;
    int inkOutsideTheBar = 0;
    for (int x = cellX(0); x < kWidth; ++x) {
        for (int y = top; y > top - window.lineHeight(); --y) {
            // Outside cells 10..19 the block must change no pixel at all.
            if ((x < cellX(10) || x >= cellX(20)) && plain.pixel(x, y) != marked.pixel(x, y))
                ++moved;
            // Scanning starts at cell 3, so ink from the slashes that reaches into the next cell
            // is not counted; the bar's own cell 38 is left out too.
            if (x >= cellX(3) && (x < cellX(38) || x >= cellX(39)) && plain.pixel(x, y) != background)
                ++inkOutsideTheBar;
        }
    }
    EXPECT_EQ(moved, 0) << "pixels outside the block differ from the line without it";
    EXPECT_EQ(inkOutsideTheBar, 0) << "the bar is not in its cell";
}

TEST_F(ViewWindowTest, ShowsNoMoreThan999BytesOfALine)
{
    std::string line(2000, 'x');
    // Each " if " replaces four x's, putting an "if" at 901..902 and another at 1501..1502.
    line.replace(900, 4, " if ");
    line.replace(1500, 4, " if ");
    open(line);
    window.setHorizontalOffset(880 * window.metrics().cellWidth());
    Bitmap picture = painted();
    EXPECT_EQ(picture.pixel(cellX(901), rowY(0)), kKeywordBackground);
    window.setHorizontalOffset(1490 * window.metrics().cellWidth());
    picture = painted();
    // Byte 1501 lies past the first 999 bytes, so its "if" gets no keyword colour.
    EXPECT_EQ(picture.pixel(cellX(1501), rowY(0)), settings().textBackground.load());
}

TEST_F(ViewWindowTest, PaintsAfterTheWriterLeavesWhatItCouldNotPaintMeanwhile)
{
    open("x\n");
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    std::thread writer([&] {
        WriteAccess access(buffer);
        holding = true;
        // The writer holds the buffer until the main thread has painted once.
        while (!release)
            std::this_thread::yield();
        buffer.insertText(access.slot(), 0, "if ");
    });
    // Waiting until the writer holds access makes the first paint fall inside the write.
    while (!holding)
        std::this_thread::yield();
    const Bitmap untouched = painted();
    // A paint during the write leaves the picture as filled and records one pending paint.
    EXPECT_EQ(untouched.pixel(cellX(0), rowY(0)), 0x123456);
    EXPECT_EQ(window.pendingCount(), 1U);
    release = true;
    writer.join();
    // The count is already back to 0 when join returns, so leaving the write access handles the
    // pending paint; the repaint itself comes through the event loop, hence pumpUntil.
    EXPECT_EQ(window.pendingCount(), 0U);
    ASSERT_TRUE(test::pumpUntil([&] {
        return test::pixelAt(test::grab(window), cellX(0), rowY(0)) == kKeywordBackground;
    }));
}

TEST_F(ViewWindowTest, ScrollsToKeepTheCursorOnScreen)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line\n";
    open(text);
    const int rows = window.windowLines();
    ASSERT_GT(rows, 2);
    view->jumpToLine(50);
    window.makeCursorVisible();
    EXPECT_EQ(window.windowStartLine(), 50 - rows + 1);
    view->jumpToLine(3);
    window.makeCursorVisible();
    EXPECT_EQ(window.windowStartLine(), 3);
    window.scrollDown(1000);
    EXPECT_EQ(window.windowStartLine(), view->lineCount());
    window.scrollUp(1000);
    EXPECT_EQ(window.windowStartLine(), 1);
}

TEST_F(ViewWindowTest, ScrollsSidewaysToShowTheCursorsCell)
{
    open(std::string(300, 'x') + "\n");
    const int cell = window.metrics().cellWidth();
    const int textWidth = kWidth - window.marginWidth();
    view->setCursorColumn(250);
    window.makeCursorVisible();
    // Column 250 is cell 249, whose pixels x .. x + cell must fall inside the visible text width.
    const int x = 249 * cell;
    EXPECT_GT(window.horizontalOffset(), 0);
    EXPECT_GE(x, window.horizontalOffset());
    EXPECT_LE(x + cell, window.horizontalOffset() + textWidth);
    view->setCursorColumn(3);
    window.makeCursorVisible();
    // Going back to column 3 (cell 2) puts that cell at the window's left edge.
    EXPECT_EQ(window.horizontalOffset(), 2 * cell);
}

TEST_F(ViewWindowTest, AnEditAboveTheWindowKeepsItsFirstLine)
{
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "line\n";
    open(text + "if\n");
    window.scrollToLine(51);
    EXPECT_EQ(painted().pixel(cellX(0), rowY(0)), kKeywordBackground);
    {
        WriteAccess access(buffer);
        buffer.insertText(access.slot(), 0, "a\nb\n");
    }
    // Two lines inserted above move the first line from 51 to 53, so the same text stays on top.
    EXPECT_EQ(window.windowStartLine(), 53);
    EXPECT_EQ(painted().pixel(cellX(0), rowY(0)), kKeywordBackground);
    {
        WriteAccess access(buffer);
        // Nine bytes are "a\nb\n" plus the first "line\n", three lines in all, so the first line
        // goes from 53 back to 50.
        buffer.removeText(access.slot(), 0, 9);
    }
    EXPECT_EQ(window.windowStartLine(), 50);
    EXPECT_EQ(painted().pixel(cellX(0), rowY(0)), kKeywordBackground);
}

}  // namespace
}  // namespace zav
