/*
 * Drives an EditControl through Qt test events (typed keys, mouse clicks, a wheel turn) and checks
 * the buffer, the text view's cursor, the window's first line and grabbed pixels. Each test sends
 * input, waits until the control's command queue is idle so the resulting commands have run, then
 * pumps the event loop until the screen shows the result. The fixture enters the builtin commands,
 * shows the control and focuses its view window before any test body runs.
 */
#include "view/window/EditControl.h"

#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "commands/BuiltinCommands.h"
#include "commands/CommandQueue.h"
#include "state/EditorSettings.h"
#include "tests/toolkit/ToolkitEnvironment.h"
#include "view/AsciiView.h"
#include "view/window/ViewWindow.h"

#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace zav {
namespace {

class EditControlTest : public ::testing::Test {
protected:
    EditControlTest()
    {
        // The builtin commands are entered before any key or click reaches the control.
        enterBuiltinCommands();
        control.setVisible(true);
        // Focus goes to the view window so that QTest key clicks on its client widget are
        // delivered there; the pump lets showing and focusing take effect first.
        control.viewWindow().setFocus();
        test::pump();
    }

    std::string text()
    {
        ReadAccess access(buffer);
        return buffer.copyText(access.slot(), 0, buffer.size());
    }

    TextBuffer buffer{"/nonexistent/edit-control-test.txt"};
    // Members are built in declaration order, so the buffer exists before the control that takes
    // it by reference.
    EditControl control{nullptr, buffer, 0, 0, 400, 200};
};

TEST_F(EditControlTest, TypedKeysEndInTheBufferAndOnTheScreen)
{
    QTest::keyClicks(control.viewWindow().clientHandle(), "ab");
    // A false result means the queue never drained within the bound, and every later check would
    // read stale state.
    ASSERT_TRUE(control.queue().waitUntilIdle(10'000));
    EXPECT_EQ(text(), "ab");
    // Two characters typed into an empty line leave the cursor after them, at position 2.
    EXPECT_EQ(control.textView().getPosition(), 2);
    ViewWindow& window = control.viewWindow();
    // Glyphs are drawn where the text stands: some pixel of the first two cells
    // differs from the background.
    const auto inked = [&] {
        const QImage image = test::grab(window);
        // Pixel rows here count from the bottom, so the range height - lineHeight up to height - 1
        // is the top text row; x spans the first two cells after the margin.
        for (int x = window.marginWidth(); x < window.marginWidth() + 2 * window.metrics().cellWidth(); ++x)
            for (int y = window.height() - window.lineHeight(); y < window.height(); ++y)
                if (test::pixelAt(image, x, y) != settings().textBackground.load())
                    return true;
        return false;
    };
    // Painting lags behind the queue, so the check repeats while events are pumped instead of
    // grabbing once.
    EXPECT_TRUE(test::pumpUntil(inked));
}

TEST_F(EditControlTest, TypingOnTheLastLineKeepsTheCursorOnScreen)
{
    {
        WriteAccess access(buffer);
        buffer.insertText(access.slot(), 0, std::string(200, '\n'));
    }
    control.textView().jumpToLine(150);
    QTest::keyClicks(control.viewWindow().clientHandle(), "x");
    ASSERT_TRUE(control.queue().waitUntilIdle(10'000));
    // The window scrolls later than the queue goes idle; waiting for a first line past 100 shows
    // it has followed the cursor.
    ASSERT_TRUE(test::pumpUntil([&] { return control.viewWindow().windowStartLine() > 100; }));
    const Position first = control.viewWindow().windowStartLine();
    EXPECT_LE(first, 150);
    EXPECT_GT(first + control.viewWindow().windowLines(), 150);
}

TEST_F(EditControlTest, TheMouseMovesTheCursorAndTheWheelScrolls)
{
    {
        WriteAccess access(buffer);
        std::string text;
        for (int i = 0; i < 40; ++i)
            text += "0123456789\n";
        buffer.insertText(access.slot(), 0, text + "last");
    }
    ViewWindow& window = control.viewWindow();
    QWidget* widget = window.clientHandle();
    const int cell = window.metrics().cellWidth();
    // Rows count from 0 at the top; x aims at the middle of a cell and y two pixels into the row.
    const auto pointAt = [&](int row, int column) {
        // Qt's coordinates run from the top.
        return QPoint(window.marginWidth() + column * cell + cell / 2, row * window.lineHeight() + 2);
    };
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, pointAt(2, 5));
    ASSERT_TRUE(control.queue().waitUntilIdle(10'000));
    EXPECT_EQ(control.textView().getLine(), 3);
    EXPECT_EQ(control.textView().getCursorColumn(), 6);

    // An angle delta of -360 is three notches of 120 each, turned towards the end of the text.
    QWheelEvent wheel(QPointF(pointAt(1, 1)), widget->mapToGlobal(QPointF(pointAt(1, 1))), QPoint(), QPoint(0, -360),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
    test::pump();
    const Position first = window.windowStartLine();
    EXPECT_GT(first, 1);

    // Below the end of the text nothing moves.
    window.scrollToLine(40);
    test::pump();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, pointAt(window.windowLines() - 1, 1));
    ASSERT_TRUE(control.queue().waitUntilIdle(10'000));
    EXPECT_EQ(control.textView().getLine(), 3);
}

TEST_F(EditControlTest, ShowsTheBlockOnScreenWhereItIs)
{
    {
        WriteAccess access(buffer);
        buffer.insertText(access.slot(), 0, "0123456789\nabcdef\nxyz\n");
    }
    control.textView().setBlockStart(4);
    control.textView().setBlockEnd(20);
    ViewWindow& window = control.viewWindow();
    const int cell = window.metrics().cellWidth();
    // The top and bottom pixel rows of each row's first cells.
    const auto colourAt = [&](const QImage& image, int row, int cell0, bool top) {
        // For row 0, top gives y = height - 1 and bottom gives y = height - lineHeight, the two
        // edges of the row.
        const int y = window.height() - row * window.lineHeight() - (top ? 1 : window.lineHeight());
        return test::pixelAt(image, window.marginWidth() + cell0 * cell + 3, y);  // right of the caret
    };
    const int text = settings().textBackground.load();
    const int mark = settings().markbg.load();
    // Cell 5 of row 0 (offset 5) turning to the mark colour shows the block has been painted
    // before the samples are taken.
    ASSERT_TRUE(test::pumpUntil([&] { return colourAt(test::grab(window), 0, 5, true) == mark; }));
    const QImage image = test::grab(window);
    for (const bool top : {true, false}) {
        EXPECT_EQ(colourAt(image, 0, 0, top), text) << top;
        EXPECT_EQ(colourAt(image, 1, 0, top), mark) << top;
        EXPECT_EQ(colourAt(image, 2, 0, top), mark) << top;
        EXPECT_EQ(colourAt(image, 2, 2, top), text) << top;
    }
}

}  // namespace
}  // namespace zav
