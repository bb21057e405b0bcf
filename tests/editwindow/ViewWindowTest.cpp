/*
 * Paints a ViewWindow that shows an AsciiView of a TextBuffer, both into off-screen bitmaps and
 * onto the screen, and checks the colours of chosen cells: the margin, keyword backgrounds, stream
 * and column blocks, markers, highlights and guides. The fixture's open() fills the buffer, then
 * builds the view and its colouring and shows the window, so every fixture test calls it first.
 * cellX and rowY turn cell and row numbers into pixel coordinates. Other tests scroll, edit from
 * another thread while it holds a WriteAccess, and count painted rows to check that an edit
 * repaints only the rows it changed.
 */
#include "editwindow/ViewWindow.h"

#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "commands/BuiltinCommands.h"
#include "commands/CommandQueue.h"
#include "state/EditorSettings.h"
#include "syntax/SyntaxList.h"
#include "syntax/SyntaxReader.h"
#include "syntax/ViewColoring.h"
#include "tests/toolkit/ToolkitEnvironment.h"
#include "toolkit/BmpGraphics.h"
#include "view/AsciiView.h"
#include "view/HeadlessHolder.h"
#include "editwindow/EditControl.h"
#include "editwindow/RowPainter.h"
#include "editwindow/TextLinePainter.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>

namespace zav {
namespace {

// Equal to the 0,200,0 background that the test language gives its keyword.
constexpr int kKeywordBackground = 0x00C800;

// A language whose keyword "if" has a background of its own, easy to find in pixels.
void addLanguage()
{
    // call_once registers the language in the shared syntax list a single time, however many
    // fixtures are built.
    static std::once_flag once;
    std::call_once(once, [] {
        const auto error = SyntaxReader(syntaxList(), " \t,.;:+-*/\"'/(){}[]<>")
                               .read("name = \"WindowTest\" extensions = .wt\n"
                                     "set background = 0,200,0 keyword = if\n"
                                     "set background = default set fontattribute = italic eolcomment = \"//\"");
        // ASSERT_EQ inside the lambda returns only from the lambda, yet a read error still fails
        // the test that built the first fixture.
        ASSERT_EQ(error, std::nullopt);
    });
}

// A text view of a buffer in a shown view window.
class ViewWindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 200;

    explicit ViewWindowTest() { addLanguage(); }

    void open(std::string_view text)
    {
        {
            WriteAccess access(buffer);
            buffer.insertText(access.slot(), 0, text, kSilentEdit);
        }
        // The view takes the window's metrics, so cell widths and line heights computed later from
        // the window match the view's layout.
        view = std::make_unique<AsciiView>(&holder, buffer, nullptr, window.metrics());
        coloring = std::make_unique<ViewColoring>(*view);
        window.setView(view.get());
        window.setVisible(true);
        // Lets the shown window handle its pending events before a test reads or changes anything.
        test::pump();
    }

    // The window drops the view first so it never points at a destroyed view; the colouring, built
    // on the view, goes before the view does.
    ~ViewWindowTest() override
    {
        window.setView(nullptr);
        coloring.reset();
        view.reset();
    }

    // The window painted into a picture of its size.
    Bitmap painted()
    {
        // 0x123456 fills the picture first, so a pixel still holding it shows that paint() drew
        // nothing there.
        BmpGraphics picture(kWidth, kHeight, 0x123456);
        window.paint(Rect{0, 0, kWidth, kHeight}, picture);
        return picture.bitmap();
    }

    // A pixel of a cell that no glyph covers: the top left one (row 0 at the top,
    // cell 0 the first text column).
    int cellX(int cell) const
    {
        // Cell 0 starts just right of the margin, and the horizontal scroll is subtracted: after
        // scrolling by 880 cells, cellX(901) lies 21 cells past the margin.
        return window.marginWidth() + cell * window.metrics().cellWidth() - window.horizontalOffset();
    }
    // The bitmap's y counts upward, so row 0 gives kHeight - 1 and each later row lies lineHeight
    // pixels lower.
    int rowY(int row) const { return kHeight - row * window.lineHeight() - 1; }

    // The extension is the one the test language names.
    TextBuffer buffer{"/nonexistent/window-test.wt"};
    ViewWindow window{nullptr, 0, 0, kWidth, kHeight};
    HeadlessHolder holder;
    std::unique_ptr<AsciiView> view;
    std::unique_ptr<ViewColoring> coloring;
};

TEST_F(ViewWindowTest, PaintsTheMarginTheKeywordsAndTheBlock)
{
    open("if x\nabc\n");
    // "if x\n" takes bytes 0 to 4, so bytes 6 and 7 are 'b' and 'c': cells 1 and 2 of row 1 are
    // marked and cell 0 is not.
    view->setBlockStart(6);
    view->setBlockEnd(8);
    const Bitmap picture = painted();
    EXPECT_EQ(picture.pixel(1, rowY(0)), settings().leftMarginbg.load());
    EXPECT_EQ(picture.pixel(cellX(0), rowY(0)), kKeywordBackground);
    EXPECT_EQ(picture.pixel(cellX(3), rowY(0)), settings().textBackground.load());
    EXPECT_EQ(picture.pixel(cellX(0), rowY(1)), settings().textBackground.load());
    EXPECT_EQ(picture.pixel(cellX(1), rowY(1)), settings().markbg.load());
    EXPECT_EQ(picture.pixel(cellX(2), rowY(1)), settings().markbg.load());
    // The bottom right pixel lies below the two text lines.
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
    // The whole first line is a comment, yet the block starting at byte 5 must leave cells 0 to 4
    // on the text background and begin exactly at cell 5.
    open("// a comment\nnext\n");
    view->setBlockStart(5);
    view->setBlockEnd(15);
    const Bitmap picture = painted();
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
    // The bar is byte 38, so it belongs in cell 38; the block covers cells 10 to 19.
    const Bitmap plain = painted();
    view->setBlockStart(10);
    view->setBlockEnd(20);
    const Bitmap marked = painted();

    const int background = settings().textBackground.load();
    const int top = rowY(0);
    int moved = 0;
    int inkOutsideTheBar = 0;
    // Every pixel of row 0 from the first text cell rightward is compared between the two paints
    // and against the background.
    for (int x = cellX(0); x < kWidth; ++x) {
        for (int y = top; y > top - window.lineHeight(); --y) {
            if ((x < cellX(10) || x >= cellX(20)) && plain.pixel(x, y) != marked.pixel(x, y))
                ++moved;
            // Ink is sought from cell 3 on, leaving out cell 2 beside the italic slashes, and
            // outside the bar's cell.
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
    line.replace(900, 4, " if ");
    line.replace(1500, 4, " if ");
    // Bytes 901 and 1501 are the 'i' of each " if ", so their cells are 901 and 1501.
    open(line);
    window.setHorizontalOffset(880 * window.metrics().cellWidth());
    Bitmap picture = painted();
    EXPECT_EQ(picture.pixel(cellX(901), rowY(0)), kKeywordBackground);
    window.setHorizontalOffset(1490 * window.metrics().cellWidth());
    picture = painted();
    // The same keyword at byte 1501 shows the plain text background, while the one at 901 was
    // coloured.
    EXPECT_EQ(picture.pixel(cellX(1501), rowY(0)), settings().textBackground.load());
}

TEST_F(ViewWindowTest, PaintsAfterTheWriterLeavesWhatItCouldNotPaintMeanwhile)
{
    open("x\n");
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    // The writer holds the write access until it is released, so every paint in between finds the
    // buffer busy.
    std::thread writer([&] {
        WriteAccess access(buffer);
        holding = true;
        while (!release)
            std::this_thread::yield();
        buffer.insertText(access.slot(), 0, "if ");
    });
    while (!holding)
        std::this_thread::yield();
    const Bitmap untouched = painted();
    // A paint during the write leaves the fill colour untouched and records itself as pending.
    EXPECT_EQ(untouched.pixel(cellX(0), rowY(0)), 0x123456);
    EXPECT_EQ(window.pendingCount(), 1U);
    painted();
    // Each blocked paint adds its own pending entry.
    EXPECT_EQ(window.pendingCount(), 2U);
    release = true;
    writer.join();
    // join returns only after the writer's access has ended, and by then every pending paint has
    // been dealt with.
    EXPECT_EQ(window.pendingCount(), 0U);
    // The repaint reaches the screen through the event loop and shows the inserted keyword.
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
    // Columns count from 1, so column 250 is cell 249, and its whole cell has to lie inside the
    // text area.
    const int x = 249 * cell;
    EXPECT_GT(window.horizontalOffset(), 0);
    EXPECT_GE(x, window.horizontalOffset());
    EXPECT_LE(x + cell, window.horizontalOffset() + textWidth);
    view->setCursorColumn(3);
    window.makeCursorVisible();
    // Going back to column 3 scrolls left only until cell 2 is the first cell shown, not back to
    // offset 0.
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
    // Two lines inserted above move the window's first line from 51 to 53, so "if" stays on the
    // top row.
    EXPECT_EQ(window.windowStartLine(), 53);
    EXPECT_EQ(painted().pixel(cellX(0), rowY(0)), kKeywordBackground);
    {
        WriteAccess access(buffer);
        // Nine bytes are "a\nb\n" plus the first "line\n": three lines go, and the start drops
        // from 53 to 50.
        buffer.removeText(access.slot(), 0, 9);
    }
    EXPECT_EQ(window.windowStartLine(), 50);
    EXPECT_EQ(painted().pixel(cellX(0), rowY(0)), kKeywordBackground);
}

// Pixels of one cell that differ from the background: the shape of its glyph.
std::vector<bool> ink(const Bitmap& picture, int x, int top, int width, int height, int background)
{
    // Row by row from the top of the cell, moving down in picture coordinates, which means y
    // decreasing.
    std::vector<bool> mask;
    for (int dy = 0; dy < height; ++dy)
        for (int dx = 0; dx < width; ++dx)
            mask.push_back(picture.pixel(x + dx, top - dy) != background);
    return mask;
}

TEST_F(ViewWindowTest, TextInsideABlockKeepsItsItalicShape)
{
    // The comment is italic; the same letters inside and outside the block must
    // have the same shape, only other colours.
    open("// wwwwwwww\n");
    const Bitmap plain = painted();
    view->setBlockStart(3);
    view->setBlockEnd(11);
    const Bitmap marked = painted();
    const int cell = window.metrics().cellWidth();
    for (int c = 3; c < 11; ++c) {
        const auto before = ink(plain, cellX(c), rowY(0), cell, window.lineHeight(), settings().textBackground.load());
        const auto after = ink(marked, cellX(c), rowY(0), cell, window.lineHeight(), settings().markbg.load());
        int differing = 0;
        for (std::size_t i = 0; i < before.size(); ++i)
            differing += before[i] != after[i];
        // At most one pixel in twenty may differ between the two shapes.
        EXPECT_LE(differing, static_cast<int>(before.size()) / 20) << "cell " << c;
    }
}

TEST_F(ViewWindowTest, PaintsMarkersRangesHighlightsAndGuides)
{
    open("first\nsecond\nthird\nfourth\r\r\nfifth\n");
    // Byte 8 lies in the second line and byte 0 in the first, so rows 1 and 0 get the markers;
    // bytes 19 and 20 are "fo" of "fourth", and byte 13 starts "third".
    view->jumpToPosition(8);
    view->savePos();
    view->jumpToPosition(0);
    view->saveNumberedPos(3);
    view->setMarkedRange(19, 21);
    view->setHighlight(13, 13);
    view->setDelimitorLines({4});
    const Bitmap picture = painted();
    const struct {
        const char* what;
        int x;
        int row;
        int colour;
    } pixels[] = {
        {"marker of a saved position", 1, 1, settings().markerbg.load()},
        {"marker of a numbered position", 1, 0, settings().markerbg.load()},
        {"margin of a line without", 1, 3, settings().leftMarginbg.load()},
        {"marked range", cellX(0) + 1, 3, settings().hilitebg.load()},
        {"after the marked range", cellX(2) + 1, 3, settings().textBackground.load()},
        {"highlighted line", cellX(1) + 1, 2, settings().hilitebg.load()},
        {"highlighted line's end", kWidth - 2, 2, settings().hilitebg.load()},
        {"guide line", cellX(4), 4, RowPainter::kGuideColour},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(picture.pixel(p.x, rowY(p.row) - 1), p.colour) << p.what;
    // The line number stands right-aligned before a blank cell.
    const auto inkInMarginCell = [&](int cell, int row) {
        const int width = window.metrics().cellWidth();
        int ink = 0;
        for (int x = cell * width; x < (cell + 1) * width; ++x)
            for (int y = rowY(row); y > rowY(row + 1); --y)
                ink += picture.pixel(x, y) != settings().leftMarginbg.load();
        return ink;
    };
    const auto markerInk = [&](int row) {
        int ink = 0;
        for (int x = 0; x < window.metrics().cellWidth(); ++x)
            for (int y = rowY(row); y > rowY(row + 1); --y)
                ink += picture.pixel(x, y) != settings().markerbg.load();
        return ink;
    };
    EXPECT_GT(markerInk(0), 0) << "the digit of numbered position 3";
    EXPECT_EQ(markerInk(1), 0) << "a saved position has no digit";
    const int lastDigit = TextLinePainter::marginCells() - 2;
    EXPECT_GT(inkInMarginCell(lastDigit, 4), 0);
    EXPECT_EQ(inkInMarginCell(lastDigit - 1, 4), 0);
    EXPECT_EQ(inkInMarginCell(lastDigit + 1, 4), 0);
    EXPECT_EQ(window.widestLine(), cellX(7));

    // The CR CR LF line shows a green mark just after its text, and no CR glyph.
    int green = 0;
    const int cell = window.metrics().cellWidth();
    for (int x = cellX(6); x < cellX(7); ++x)
        for (int y = rowY(3); y > rowY(4); --y)
            green += picture.pixel(x, y) == RowPainter::kDoubledCrColour;
    // The CR CR LF row has more than half a cell's width of that green in cell 6, and the other
    // rows have none there.
    EXPECT_GT(green, cell / 2);
    for (int row : {0, 1, 2, 4})
        for (int x = cellX(6); x < cellX(7); ++x)
            for (int y = rowY(row); y > rowY(row + 1); --y)
                ASSERT_NE(picture.pixel(x, y), RowPainter::kDoubledCrColour) << "row " << row;
}

TEST_F(ViewWindowTest, AColumnBlockCoversItsColumnsOnEveryLineEvenShortOnes)
{
    open("abcdefgh\nab\nabcdefgh\n");
    // columnblock is a shared setting, so it is switched back to 0 right after painting to keep
    // later tests on stream blocks.
    settings().columnblock.store(1);
    view->jumpToPosition(2);
    view->markAtCursor();
    view->beginMark();
    view->jumpToPosition(17);
    view->endMark();
    const Bitmap picture = painted();
    settings().columnblock.store(0);
    ASSERT_EQ(view->getMarkBeginColumn(), 3);
    // Byte 2 is column 3 and byte 17 is column 6 of the third line, and the block covers cells 2
    // to 4 on all three rows, including the two-character line.
    ASSERT_EQ(view->getMarkEndColumn(), 6);
    const int text = settings().textBackground.load();
    const int mark = settings().markbg.load();
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(picture.pixel(cellX(1), rowY(row)), text) << row;
        EXPECT_EQ(picture.pixel(cellX(2), rowY(row)), mark) << row;
        EXPECT_EQ(picture.pixel(cellX(4), rowY(row)), mark) << row;
        EXPECT_EQ(picture.pixel(cellX(5), rowY(row)), text) << row;
    }
}

// Rows painted by the events the window handles until nothing is left to paint.
class RowCount {
public:
    // Starts the count from the rows already painted once pending events have run.
    explicit RowCount(const ViewWindow& window) : window_(window) { since(); }
    std::uint64_t since()
    {
        // Pending events run first so the count includes the paints that the last change caused.
        test::pump(20);
        const std::uint64_t now = window_.paintedRows();
        const std::uint64_t rows = now - last_;
        last_ = now;
        return rows;
    }

private:
    const ViewWindow& window_;
    std::uint64_t last_ = 0;
};

TEST_F(ViewWindowTest, AnEditRepaintsOnlyTheRowsItChanged)
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "line " + std::to_string(i) + "\n";
    open(text);
    RowCount rows(window);
    const auto edit = [&](auto change) {
        WriteAccess access(buffer);
        change(access.slot());
    };
    const int below = static_cast<int>(window.lineTable().size()) - 2;

    edit([&](int slot) { buffer.insertText(slot, 14, "xx"); });  // in line 3
    EXPECT_EQ(rows.since(), 1U) << "insert within a line";
    edit([&](int slot) { buffer.removeText(slot, 14, 2); });
    EXPECT_EQ(rows.since(), 1U) << "delete within a line";
    edit([&](int slot) { buffer.overwriteText(slot, 14, "ab"); });
    EXPECT_EQ(rows.since(), 1U) << "overwrite";
    edit([&](int slot) { buffer.insertText(slot, 14, "\n"); });
    EXPECT_EQ(rows.since(), static_cast<std::uint64_t>(below)) << "a new line moves every row below";

    window.scrollToLine(30);
    rows.since();
    edit([&](int slot) { buffer.insertText(slot, 0, "above"); });
    // Text added above the window leaves every shown row as it was.
    EXPECT_EQ(rows.since(), 0U) << "an edit above the window";
    edit([&](int slot) { buffer.insertText(slot, 0, "\n"); });
    // A new line above shifts the line numbers of every row, so each row in the table is
    // repainted, and the first line shown moves from 30 to 31.
    EXPECT_EQ(rows.since(), window.lineTable().size()) << "a line above the window renumbers every row";
    EXPECT_EQ(window.windowStartLine(), 31);
    window.scrollDown(1);
    // Scrolling by one line repaints at most two rows, not the whole window.
    EXPECT_LE(rows.since(), 2U) << "a one-line scroll paints the row it uncovers";
    EXPECT_EQ(window.lineTable()[0].start, view->lineStartOf(32));
}

TEST_F(ViewWindowTest, RowsMarkedBeforeAScrollArePaintedWhereTheirLinesWentTo)
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "line\n";
    open(text + "if\n");
    window.scrollToLine(50);
    test::pump(20);
    // An edit on another thread marks the row of line 61; the window scrolls before
    // it hears of it.
    std::thread writer([&] {
        WriteAccess access(buffer);
        buffer.insertText(access.slot(), buffer.size() - 3, "if ");
    });
    writer.join();
    window.scrollDown(3);
    const int row = 61 - 53;
    // What the screen shows, not a fresh paint of the whole window.
    const auto shown = [&] {
        return QGuiApplication::primaryScreen()->grabWindow(window.clientHandle()->winId()).toImage();
    };
    ASSERT_TRUE(test::pumpUntil([&] {
        const QImage image = shown();
        return test::pixelAt(image, cellX(0), rowY(row) - 1) == kKeywordBackground &&
               test::pixelAt(image, cellX(3), rowY(row) - 1) == kKeywordBackground;
    }));
    const QImage image = shown();
    for (int other = 0; other < window.windowLines(); ++other) {
        if (other != row) {
            EXPECT_NE(test::pixelAt(image, cellX(0), rowY(other) - 1), kKeywordBackground) << other;
        }
    }
}

TEST_F(ViewWindowTest, WhatTheScreenShowsMatchesAFreshPaintAfterEditsFromAnotherThreadAndScrolling)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += (i % 7 == 0 ? "if x\n" : "line " + std::to_string(i) + "\n");
    open(text);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 300; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            WriteAccess access(buffer);
            // The position steps by 7919 bytes each edit, wrapping at the buffer size; the max
            // with 1 keeps the modulus nonzero if the buffer empties.
            const Position at = (i * 7919) % std::max<Position>(1, buffer.size());
            if (i % 3 == 2)
                buffer.removeText(access.slot(), at, std::min<Position>(4, buffer.size() - at));
            else
                buffer.insertText(access.slot(), at, i % 2 ? "if " : "\nab");
        }
        done = true;
    });
    int step = 0;
    while (!done) {
        ++step;
        // Every fifth step scrolls, by 3 on multiples of ten and by -2 otherwise; every thirteenth
        // step shifts the horizontal offset by 0 to 2 cells.
        if (step % 5 == 0)
            window.scrollDown(step % 10 == 0 ? 3 : -2);
        if (step % 13 == 0)
            window.setHorizontalOffset((step % 3) * window.metrics().cellWidth());
        test::pump(1);
    }
    writer.join();
    test::pump(50);
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(window.clientHandle()->winId()).toImage();
    const QImage fresh = test::grab(window);
    ASSERT_EQ(shown.size(), fresh.size());
    int differing = 0;
    for (int y = 0; y < fresh.height(); ++y)
        for (int x = 0; x < fresh.width(); ++x)
            differing += (shown.pixel(x, y) & 0xFFFFFF) != (fresh.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0) << "after " << step << " steps";
    // If the writer finished while the window had run few steps, the comparison would test little.
    EXPECT_GT(step, 20) << "the window hardly ran beside the writer";
}

TEST_F(ViewWindowTest, TheLineTableFollowsRandomEditsAndScrolls)
{
    std::string text;
    for (int i = 0; i < 120; ++i)
        text += std::string(static_cast<std::size_t>(i % 9), 'a') + "\n";
    open(text);
    std::mt19937 random(7);
    // A random value in [0, n), where n is buffer.size() + 1 or lineCount().
    const auto below = [&](Position n) { return static_cast<Position>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 400; ++step) {
        {
            WriteAccess access(buffer);
            const Position at = below(buffer.size() + 1);
            if (random() % 2 == 0) {
                static const char* const kInserts[] = {"x", "\n", "ab\ncd", "\n\n\n", "yy"};
                buffer.insertText(access.slot(), at, kInserts[random() % 5]);
            } else if (at < buffer.size()) {
                buffer.removeText(access.slot(), at, std::min<Position>(1 + below(12), buffer.size() - at));
            }
        }
        switch (random() % 4) {
        case 0: window.scrollDown(1 + static_cast<int>(below(3))); break;
        case 1: window.scrollUp(1 + static_cast<int>(below(3))); break;
        // scrollToLine takes line numbers from 1 to lineCount().
        case 2: window.scrollToLine(below(view->lineCount()) + 1); break;
        default: break;
        }
        painted();
        const std::vector<ViewWindow::Row> table = window.lineTable();
        const Position first = window.windowStartLine();
        ASSERT_LE(first, view->lineCount()) << "step " << step;
        for (std::size_t i = 0; i < table.size(); ++i) {
            const Position line = first + static_cast<Position>(i);
            // Rows past the last line hold kPastEnd instead of a line start.
            const Position expected = line <= view->lineCount() ? view->lineStartOf(line) : ViewWindow::Row::kPastEnd;
            ASSERT_EQ(table[i].start, expected) << "step " << step << " row " << i;
        }
    }
}

TEST(EditControlRepaintTest, AKeystrokeThroughTheQueueRepaintsItsRowOnly)
{
    enterBuiltinCommands();
    TextBuffer buffer{"/nonexistent/keystroke-test.txt"};
    {
        WriteAccess access(buffer);
        buffer.insertText(access.slot(), 0, std::string(100, '\n'), kSilentEdit);
    }
    buffer.notifyLoaded(false, false);
    EditControl control{nullptr, buffer, 0, 0, 400, 300};
    control.setVisible(true);
    control.viewWindow().setFocus();
    control.textView().jumpToLine(5);
    test::pump(50);
    RowCount rows(control.viewWindow());
    QTest::keyClicks(control.viewWindow().clientHandle(), "x");
    ASSERT_TRUE(control.queue().waitUntilIdle(10'000));
    // The caret's blink may repaint its row once meanwhile.
    EXPECT_LE(rows.since(), 2U);
    // Many rows are on screen, so a count of at most two shows that the keystroke did not repaint
    // the whole window.
    EXPECT_GT(control.viewWindow().lineTable().size(), 10U);
}

}  // namespace
}  // namespace zav
