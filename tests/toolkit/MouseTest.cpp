/*
 * Checks how Qt mouse and wheel events become (button, event type, position) records for a
 * window's mouse listeners. Events are sent straight to the client widget of a shown 200 x 100
 * window, and positions come back with y flipped so the bottom row is 0: (20, 30) is reported as
 * (20, 69). The tests cover the click added for a quick left press, double and triple clicks, the
 * right button's order, wheel fractions adding up, a window without listeners, and timer-driven
 * moves while a button is held.
 */
#include "tests/toolkit/Recorders.h"
#include "tests/toolkit/ToolkitEnvironment.h"
#include "toolkit/Window.h"

#include <QCursor>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace zav {
namespace {

using test::MouseRecord;
using test::MouseRecorder;
using test::pump;
using test::pumpUntil;

constexpr int kLeft = MouseButton::kLeft;
constexpr int kRight = MouseButton::kRight;
constexpr int kNone = MouseButton::kNone;
using namespace MouseEventType;

void send(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at = {10, 10})
{
    // A release carries no held buttons, while other events carry the button itself.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void click(QWidget* widget, Qt::MouseButton button)
{
    send(widget, QEvent::MouseButtonPress, button);
    send(widget, QEvent::MouseButtonRelease, button);
}

void wheel(QWidget* widget, int delta)
{
    // The vertical angle delta is delta; 120 is one wheel notch.
    QWheelEvent event(QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// A shown window 200 x 100 whose events are recorded.
class MouseTest : public ::testing::Test {
protected:
    // Each test starts with an empty recorder and the pointer inside the window.
    MouseTest()
    {
        window.addMouseListener(&recorder);
        window.show(true, true);
        pump();
        // A pointer outside the window would add timer-driven moves while a button is
        // held. Placing it makes a move of its own.
        QCursor::setPos(client()->mapToGlobal(QPoint(100, 50)));
        // The wait lets the move caused by placing the pointer arrive before the recorder is
        // cleared.
        pump(10);
        recorder.events.clear();
    }

    QWidget* client() const { return window.clientHandle(); }

    Window window{nullptr, "", 0, 100, 100, 200, 100};
    MouseRecorder recorder;
};

TEST_F(MouseTest, AQuickLeftClickIsDownClickUp)
{
    click(client(), Qt::LeftButton);
    // A quick left click reports the click between down and up.
    EXPECT_EQ(recorder.sequence(), (std::vector<std::pair<int, int>>{{kLeft, kDown}, {kLeft, kClick}, {kLeft, kUp}}));
}

TEST_F(MouseTest, HoldingTheLeftButtonGivesNoClick)
{
    send(client(), QEvent::MouseButtonPress, Qt::LeftButton);
    // Held for 500 ms, the press is too long to count as a click.
    pump(500);
    send(client(), QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(recorder.sequence(), (std::vector<std::pair<int, int>>{{kLeft, kDown}, {kLeft, kUp}}));
}

TEST_F(MouseTest, DoubleAndTripleClicks)
{
    click(client(), Qt::LeftButton);
    // Qt sends DblClick instead of a second press, and it is reported as kDoubleClick with no down
    // of its own.
    send(client(), QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(client(), QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(recorder.sequence(), (std::vector<std::pair<int, int>>{
                                       {kLeft, kDown}, {kLeft, kClick}, {kLeft, kUp}, {kLeft, kDoubleClick}, {kLeft, kUp}}));
    recorder.events.clear();
    // A further quick press right after a double click becomes a triple click, again with no
    // separate down.
    click(client(), Qt::LeftButton);
    EXPECT_EQ(recorder.sequence(), (std::vector<std::pair<int, int>>{{kLeft, kTripleClick}, {kLeft, kUp}}));
}

TEST_F(MouseTest, ThePressAfterATripleClickWaitIsAnOrdinaryPress)
{
    click(client(), Qt::LeftButton);
    send(client(), QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(client(), QEvent::MouseButtonRelease, Qt::LeftButton);
    // Waiting past the double-click interval ends the chance of a triple click.
    pump(QApplication::doubleClickInterval() + 50);
    recorder.events.clear();
    click(client(), Qt::LeftButton);
    EXPECT_EQ(recorder.sequence(), (std::vector<std::pair<int, int>>{{kLeft, kDown}, {kLeft, kClick}, {kLeft, kUp}}));
}

TEST_F(MouseTest, TheRightButtonReportsUpBeforeClick)
{
    click(client(), Qt::RightButton);
    // Unlike the left button, the right one reports up first and the click after it.
    EXPECT_EQ(recorder.sequence(), (std::vector<std::pair<int, int>>{{kRight, kDown}, {kRight, kUp}, {kRight, kClick}}));
}

TEST_F(MouseTest, TheTopLeftPixelIsReportedAtTheTopRow)
{
    send(client(), QEvent::MouseButtonPress, Qt::LeftButton, {0, 0});
    send(client(), QEvent::MouseButtonRelease, Qt::LeftButton, {199, 99});
    ASSERT_EQ(recorder.events.size(), 3u);
    // With y flipped as 99 - y, the press at (0, 0) reads (0, 99) and the release at (199, 99)
    // reads (199, 0); the middle record is the click.
    EXPECT_EQ(recorder.events[0].position, (Point{0, 99}));
    EXPECT_EQ(recorder.events[2].position, (Point{199, 0}));
}

TEST_F(MouseTest, MovesAreReportedWithoutAButton)
{
    send(client(), QEvent::MouseMove, Qt::NoButton, {20, 30});
    EXPECT_EQ(recorder.events, (std::vector<MouseRecord>{{kNone, kMove, {20, 69}}}));
}

TEST_F(MouseTest, AWindowWithoutMouseListenersGetsNothingAndPassesNothingOn)
{
    // The child has no listener, so its presses, releases and wheel turns must not reach the
    // parent's recorder either.
    Window child(&window, "", 0, 0, 0, 50, 50);
    child.show(true, false);
    click(child.clientHandle(), Qt::LeftButton);
    click(child.clientHandle(), Qt::RightButton);
    wheel(child.clientHandle(), 120);
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(MouseTest, WheelNotchesBecomeLinesAndFractionsAddUp)
{
    // Read from Qt because each notch is reported as this many lines.
    const int lines = QApplication::wheelScrollLines();
    wheel(client(), 120);
    wheel(client(), -240);
    wheel(client(), 60);
    wheel(client(), 60);
    // 120 gives lines and -240 gives -2 * lines; the first 60 is half a notch and reports nothing,
    // and the second 60 completes it.
    EXPECT_EQ(recorder.events, (std::vector<MouseRecord>{{kNone, kWheel, {0, lines}},
                                                          {kNone, kWheel, {0, -2 * lines}},
                                                          {kNone, kWheel, {0, lines}}}));
}

TEST_F(MouseTest, MovesGoOnWhileTheButtonIsHeldAndThePointerIsAboveTheWindow)
{
    // Places the pointer 20 pixels above the window.
    QCursor::setPos(client()->mapToGlobal(QPoint(50, -20)));
    if (client()->mapFromGlobal(QCursor::pos()) != QPoint(50, -20))
        GTEST_SKIP() << "this platform cannot place the pointer";
    pump(10);
    recorder.events.clear();
    send(client(), QEvent::MouseButtonPress, Qt::LeftButton);
    // Waits for the down and at least two timer moves.
    ASSERT_TRUE(pumpUntil([&] { return recorder.events.size() >= 3; }));
    send(client(), QEvent::MouseButtonRelease, Qt::LeftButton);
    // The move is reported with no button at (50, 119), since 99 - (-20) = 119.
    EXPECT_EQ(recorder.events[1], (MouseRecord{kNone, kMove, {50, 119}}));
    const std::size_t count = recorder.events.size();
    pump(150);
    EXPECT_EQ(recorder.events.size(), count);  // the timer stopped with the release
}

}  // namespace
}  // namespace zav
