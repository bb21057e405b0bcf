/*
 * Exercises the toolkit's Window layer over Qt widgets, where a window's y counts up from the
 * bottom of its parent or the screen while Qt counts down from the top. It covers geometry
 * conversion, child bookkeeping, identifiers, painting through the window's own picture or Qt's
 * store, scrolling, the single caret, point mapping, file drops, closing, focus hooks, frame
 * windows with a menu bar, user requests and nested message loops. ProbeWindow overrides the
 * framework's virtual hooks and records each call, so a test can check what the toolkit called and
 * in what order. Top supplies a shown 200 by 100 parent. Repaints and some notifications arrive
 * through the Qt event queue, so many tests pump it (pump, pumpUntil) before they check.
 */
#include "tests/toolkit/ToolkitEnvironment.h"
#include "toolkit/Caret.h"
#include "toolkit/Desktop.h"
#include "toolkit/FrameWindow.h"
#include "toolkit/Graphics.h"
#include "toolkit/MessageLoop.h"
#include "toolkit/RequestQueue.h"
#include "toolkit/Toolkit.h"
#include "toolkit/Window.h"
#include "toolkit/WindowIds.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <QWidget>

#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zav {
namespace {

using test::grab;
using test::pixelAt;
using test::pump;
using test::pumpUntil;

// A window that records what the framework calls, and paints a given colour.
class ProbeWindow : public Window {
public:
    using Window::Window;

    // Fill used by paint for each requested area; tests change it between steps so a grabbed pixel
    // shows whether that area was painted again.
    int colour = 0x00FF00;
    // Every area handed to paint, in the window's bottom-up coordinates; tests clear it before an
    // action so only that action's requests remain.
    std::vector<Rect> painted;
    // The old width and height passed to each sizeChanged call, in order.
    std::vector<std::pair<int, int>> sizeChanges;
    int moves = 0;
    // Names of the focus hooks in the order they ran, with 1 for a gain and 0 for a loss.
    std::vector<std::string> calls;
    // The list from the latest filesDropped call.
    std::vector<std::string> dropped;
    // Answer given to closeRequested, so a test decides whether a close may go through.
    bool allowClose = true;
    // When set, the destructor sets the pointee, so a test can see the deletion of a window it
    // does not delete itself.
    bool* destroyed = nullptr;

    ~ProbeWindow() override
    {
        if (destroyed)
            *destroyed = true;
    }

    void paint(const Rect& area, Graphics& surface) override
    {
        painted.push_back(area);
        surface.setBackground(colour);
        surface.fillRect(area.x, area.y, area.width, area.height);
    }
    void sizeChanged(int oldWidth, int oldHeight) override { sizeChanges.emplace_back(oldWidth, oldHeight); }
    void moved() override
    {
        ++moves;
        // Forwards to Window::moved after counting, so the base's handling of a move still runs.
        Window::moved();
    }
    bool focusChanged(bool gained) override
    {
        calls.push_back(gained ? "focusChanged(1)" : "focusChanged(0)");
        // Returns true for every change; the focus test expects focusNotify to follow each
        // focusChanged.
        return true;
    }
    void focusNotify(bool gained) override { calls.push_back(gained ? "focusNotify(1)" : "focusNotify(0)"); }
    void filesDropped(const std::vector<std::string>& names) override { dropped = names; }
    bool closeRequested() override { return allowClose; }
    std::intptr_t userRequest(int kind, void* datum) override
    {
        // Folds both arguments into one answer: kind 3 with a datum gives 3 * 10 + 1 = 31, kind 4
        // with null gives 40.
        return kind * 10 + (datum ? 1 : 0);
    }
};

// Keeps each WinMoveEvent it is sent, so a test can count them and read their fields.
class MoveRecorder : public AWinMoveListener {
public:
    std::vector<WinMoveEvent> events;
    void winMoveEvent(const WinMoveEvent& event) override { events.push_back(event); }
};

// A shown top-level window to put children in.
struct Top {
    // A null parent makes this top-level: x 0, y 100 from the screen bottom, 200 wide and 100
    // high.
    ProbeWindow window{nullptr, "top", 0, 100, 100, 200, 100};
    Top()
    {
        // Shown and pumped in the constructor so every test starts with the parent on screen and
        // its first events handled.
        window.show(true, true);
        pump();
    }
};

TEST(WindowTest, ChildAtOriginSitsInTheBottomLeftCornerAndKeepsItWhenResized)
{
    Top top;
    ProbeWindow child(&top.window, "", 0, 0, 0, 50, 20);
    // Bottom-up y 0 in a 100-high parent puts Qt's top edge at 100 - 0 - 20 = 80.
    EXPECT_EQ(child.outerHandle()->geometry(), QRect(0, 80, 50, 20));

    child.setSize(60, 30);
    // After the resize the top edge is 100 - 30 = 70, so the bottom-left corner stays where it was
    // and getY still reads 0.
    EXPECT_EQ(child.outerHandle()->geometry(), QRect(0, 70, 60, 30));
    EXPECT_EQ(child.getX(), 0);
    EXPECT_EQ(child.getY(), 0);
    EXPECT_EQ(child.width(), 60);
    ASSERT_EQ(child.sizeChanges.size(), 1u);
    // sizeChanged runs once and receives the size from before the change.
    EXPECT_EQ(child.sizeChanges[0], std::make_pair(50, 20));
    EXPECT_EQ(child.surface().height(), 30);
}

TEST(WindowTest, ChildrenJoinTheirParentAndLeaveItWhenDestroyed)
{
    Top top;
    auto first = std::make_unique<ProbeWindow>(&top.window, "", 0, 0, 0, 10, 10);
    ProbeWindow second(&top.window, "", 0, 10, 0, 10, 10);
    ASSERT_EQ(top.window.children().count(), 2u);
    EXPECT_EQ(top.window.findChild(second.id()), &second);
    // Destroying the first child takes it out of the parent's list, leaving the second at index 0.
    first.reset();
    EXPECT_EQ(top.window.children().count(), 1u);
    EXPECT_EQ(top.window.children().at(0), &second);
}

TEST(WindowTest, TopLevelWindowsArePlacedFromTheBottomOfTheScreen)
{
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    ProbeWindow window(nullptr, "", 0, 10, 20, 100, 50);
    // The top edge is screenHeight - y - height = screenHeight - 20 - 50.
    EXPECT_EQ(window.outerHandle()->geometry(), QRect(10, screenHeight - 70, 100, 50));
    EXPECT_EQ(window.parent(), &Desktop::instance());
    EXPECT_TRUE(window.isTopLevel());
}

TEST(WindowTest, SetPositionMovesTheBottomLeftCornerAndTellsTheMoveListeners)
{
    Top top;
    ProbeWindow child(&top.window, "", 0, 0, 0, 50, 20);
    child.show(true, false);
    MoveRecorder moves;
    child.addWinMoveListener(&moves);
    child.setPosition(30, 40);
    // In the 100-high parent, bottom-up y 40 with height 20 gives Qt top 100 - 40 - 20 = 40, so
    // the two rectangles happen to match.
    EXPECT_EQ(child.outerHandle()->geometry(), QRect(30, 40, 50, 20));
    ASSERT_EQ(moves.events.size(), 1u);
    EXPECT_EQ(moves.events[0].x, 30);
    EXPECT_EQ(moves.events[0].y, 40);
    // A move made by setPosition reports -1 for width and height.
    EXPECT_EQ(moves.events[0].width, -1);
    EXPECT_EQ(moves.events[0].height, -1);

    // A move made behind the toolkit's back is noticed and converted.
    child.outerHandle()->move(5, 10);
    EXPECT_EQ(child.getX(), 5);
    // Qt top 10 converts back to 100 - 10 - 20 = 70 from the bottom.
    EXPECT_EQ(child.getY(), 70);
    EXPECT_EQ(moves.events.size(), 2u);
}

TEST(WindowTest, IdentifiersContinueAt100AfterWindow5000)
{
    // Starts numbering at 0 so the wrap point is reached after a known count of windows.
    resetWindowIds(0);
    std::vector<int> ids;
    for (int i = 0; i < 5003; ++i) {
        // Each window is destroyed at the end of its iteration, yet identifiers keep counting
        // instead of being reused.
        Window window(nullptr, "", 0, 0, 0, 1, 1);
        ids.push_back(window.id());
    }
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[5000], 5000);
    // After 5000 the counter goes on at 100, so the 5002nd window gets 100 and the next 101.
    EXPECT_EQ(ids[5001], 100);
    EXPECT_EQ(ids[5002], 101);
}

TEST(WindowTest, PaintGetsTheAreaInBottomUpCoordinates)
{
    Top top;
    // Waits for the first paint from showing, then clears it so only the requested area is
    // checked.
    pumpUntil([&] { return !top.window.painted.empty(); });
    top.window.painted.clear();
    top.window.repaint(Rect{10, 0, 20, 5});
    ASSERT_TRUE(pumpUntil([&] { return !top.window.painted.empty(); }));
    // The area with y 0 at the bottom arrives unchanged, so paint gets bottom-up coordinates.
    EXPECT_EQ(top.window.painted.back(), (Rect{10, 0, 20, 5}));
}

TEST(WindowTest, DrawingOutsideAPaintReachesTheScreenAndStays)
{
    Top top;
    top.window.colour = 0xFFFFFF;
    top.window.repaint();
    pump(20);
    Graphics& surface = top.window.surface();
    surface.setBackground(0x0000FF);
    surface.fillRect(0, 0, 10, 10);
    pump(20);
    // pixelAt reads y from the bottom, so (0, 0) is the corner the fill started at and (10, 10)
    // lies just outside the 10 by 10 square.
    const QImage image = grab(top.window);
    EXPECT_EQ(pixelAt(image, 0, 0), 0x0000FF);
    EXPECT_EQ(pixelAt(image, 9, 9), 0x0000FF);
    EXPECT_EQ(pixelAt(image, 10, 10), 0xFFFFFF);
}

TEST(WindowTest, ScrollingMovesThePixelsAndPaintsOnlyTheUncoveredBand)
{
    Top top;
    // Placed at x 150, away from the pixels read at x 5.
    ProbeWindow child(&top.window, "", 0, 150, 0, 20, 20);
    child.show(true, false);
    top.window.colour = 0xFFFFFF;
    top.window.repaint();
    pump(20);
    Graphics& surface = top.window.surface();
    surface.setBackground(0xFF0000);
    surface.fillRect(0, 0, 10, 10);  // a red square in the bottom-left corner
    pump(10);
    top.window.painted.clear();
    // Green from here on, so only areas painted after the scroll read green.
    top.window.colour = 0x00FF00;

    top.window.scrollVertically(30, 0, 100);
    ASSERT_TRUE(pumpUntil([&] { return !top.window.painted.empty(); }));
    const QImage image = grab(top.window);
    // The red square drawn at y 0 to 9 now covers y 30 to 39.
    EXPECT_EQ(pixelAt(image, 5, 35), 0xFF0000);  // moved up by 30
    EXPECT_EQ(pixelAt(image, 5, 5), 0x00FF00);   // the uncovered band was painted
    EXPECT_EQ(pixelAt(image, 5, 50), 0xFFFFFF);  // the rest was not painted again
    for (const Rect& area : top.window.painted)
        EXPECT_LE(area.y + area.height, 30);
    EXPECT_EQ(child.getY(), 30);  // the child moved along
}

TEST(WindowTest, WithoutItsPictureAWindowPaintsIntoQtsStoreAndScrollsThat)
{
    Top top;
    // Turned off before any painting, so all later paints go to Qt's store.
    top.window.setRetainedPicture(false);
    top.window.colour = 0xFFFFFF;
    pump(20);
    top.window.colour = 0xFF0000;
    top.window.repaint(Rect{0, 0, 10, 10});  // a red square in the bottom-left corner
    pump(20);
    top.window.painted.clear();
    top.window.colour = 0x00FF00;

    top.window.scrollVertically(30, 0, 100);
    ASSERT_TRUE(pumpUntil([&] { return !top.window.painted.empty(); }));
    // What the screen shows: Qt's store, not a fresh paint of the window.
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(top.window.clientHandle()->winId()).toImage();
    EXPECT_EQ(pixelAt(image, 5, 35), 0xFF0000);
    EXPECT_EQ(pixelAt(image, 5, 5), 0x00FF00);
    EXPECT_EQ(pixelAt(image, 5, 50), 0xFFFFFF);
    for (const Rect& area : top.window.painted)
        EXPECT_LE(area.y + area.height, 30);
}

TEST(WindowTest, TheCaretBlinksInvertedOverThePicture)
{
    Top top;
    top.window.colour = 0xFFFFFF;
    top.window.repaint();
    pump(20);
    // A caret 2 wide and 15 high at (10, 20) covers x 10 to 11 and y 20 to 34.
    top.window.showCaret(10, 20, 2, 15);
    EXPECT_TRUE(top.window.caretShown());
    pump(10);
    QImage image = grab(top.window);
    // Black over the white fill shows the caret inverts what lies beneath.
    EXPECT_EQ(pixelAt(image, 10, 20), 0x000000);
    EXPECT_EQ(pixelAt(image, 11, 34), 0x000000);
    // (12, 20) and (10, 35) are the first pixels past its right and top edges.
    EXPECT_EQ(pixelAt(image, 12, 20), 0xFFFFFF);
    EXPECT_EQ(pixelAt(image, 10, 35), 0xFFFFFF);

    top.window.hideCaret();
    EXPECT_FALSE(top.window.caretShown());
    pump(10);
    image = grab(top.window);
    // Hiding brings back the picture underneath.
    EXPECT_EQ(pixelAt(image, 10, 20), 0xFFFFFF);
}

TEST(WindowTest, OneCaretForAllWindows)
{
    Top top;
    ProbeWindow other(nullptr, "", 0, 0, 0, 50, 50);
    top.window.showCaret(0, 0, 2, 10);
    other.showCaret(0, 0, 2, 10);
    pump();
    // Both windows call showCaret; the caret then belongs to the last caller.
    EXPECT_EQ(Toolkit::instance().caret().owner(), &other);
}

TEST(WindowTest, MapPointConvertsBetweenWindowsAndToTheScreen)
{
    Top top;
    ProbeWindow child(&top.window, "", 0, 20, 10, 50, 30);
    child.show(true, false);
    // The child's bottom-left pixel is the parent's (20, 10).
    EXPECT_EQ(child.mapPoint({0, 0}, top.window), (Point{20, 10}));
    // The reverse of the line above: parent (25, 15) minus the child's (20, 10) gives (5, 5).
    EXPECT_EQ(top.window.mapPoint({25, 15}, child), (Point{5, 5}));
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    // Qt's row 99 of a 100-high client is the bottom-up row 0.
    const QPoint global = top.window.clientHandle()->mapToGlobal(QPoint(0, 99));
    // The global Qt y is flipped against the screen height, with -1 because rows run from 0 to
    // height - 1.
    EXPECT_EQ(top.window.mapPoint({0, 0}, Desktop::instance()), (Point{global.x(), screenHeight - global.y() - 1}));
}

TEST(WindowTest, DroppedFilesLeaveOutDirectories)
{
    test::TempDirectory directory;
    const std::string first = directory.write("a.txt", "a");
    const std::string second = directory.write("b.txt", "b");
    const std::string folder = directory.mkdir("folder");
    Top top;
    // Without this the drag would not be taken.
    top.window.acceptDroppedFiles(true);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(first)), QUrl::fromLocalFile(QString::fromStdString(folder)),
                  QUrl::fromLocalFile(QString::fromStdString(second))});
    QWidget* client = top.window.clientHandle();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(client, &enter);
    // sendEvent delivers at once, so no pumping is needed before this check.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(client, &drop);
    // The folder between the two files is left out and the files keep their order.
    EXPECT_EQ(top.window.dropped, (std::vector<std::string>{first, second}));
}

TEST(WindowTest, AWindowThatMayCloseIsDestroyedLaterAndOneThatMayNotStays)
{
    bool destroyed = false;
    // Allocated with new and never deleted here; the destroyed flag shows when it goes.
    auto* window = new ProbeWindow(nullptr, "", 0, 0, 0, 50, 50);
    window->destroyed = &destroyed;
    window->show(true, true);
    window->allowClose = false;
    window->outerHandle()->close();
    pump(10);
    // With allowClose false the close is refused and the window stays shown.
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(window->isVisible());

    window->allowClose = true;
    window->outerHandle()->close();
    // Deletion does not happen inside close itself, only later from the event queue.
    EXPECT_FALSE(destroyed);  // not inside its own event handling
    EXPECT_TRUE(pumpUntil([&] { return destroyed; }));
}

TEST(WindowTest, FocusCallsFocusChangedThenFocusNotify)
{
    Top top;
    ProbeWindow child(&top.window, "", 0, 0, 0, 50, 20);
    child.show(true, false);
    // The top window must be active before focus requests take effect.
    ASSERT_TRUE(QTest::qWaitForWindowActive(top.window.outerHandle()));
    child.setFocus();
    pump();
    EXPECT_TRUE(child.hasFocus());
    top.window.setFocus();
    pump();
    // On a gain and on a loss, focusChanged runs before focusNotify.
    EXPECT_EQ(child.calls, (std::vector<std::string>{"focusChanged(1)", "focusNotify(1)", "focusChanged(0)", "focusNotify(0)"}));
}

TEST(WindowTest, FrameWindowsAnswerTheSizeOfTheirClientArea)
{
    FrameWindow frame(nullptr, "Frame", 10, 10, 300, 200);
    // A frame window has separate outer and client widgets.
    EXPECT_NE(frame.clientHandle(), frame.outerHandle());
    EXPECT_EQ(frame.width(), 300);
    EXPECT_EQ(frame.height(), 200);
    auto* bar = new QMenuBar;
    bar->addMenu(QStringLiteral("File"));
    frame.setMenuBar(bar);
    const int barHeight = bar->sizeHint().height();
    EXPECT_GT(barHeight, 0);
    // width and height answer the client area, which loses the menu bar's height.
    EXPECT_EQ(frame.height(), 200 - barHeight);
    // getHeight still answers the full 200 set at construction.
    EXPECT_EQ(frame.getHeight(), 200);
    frame.setSize(400, 300);
    EXPECT_EQ(frame.width(), 400);
    // setSize sets the whole frame; the client keeps 300 minus the bar.
    EXPECT_EQ(frame.height(), 300 - barHeight);
    EXPECT_EQ(frame.surface().height(), 300 - barHeight);
}

TEST(WindowTest, UserRequestsRunOnTheWindow)
{
    ProbeWindow window(nullptr, "", 0, 0, 0, 10, 10);
    int datum = 0;
    // The result is whatever the window's userRequest returns.
    EXPECT_EQ(sendUserRequest(window, 3, &datum), 31);
    EXPECT_EQ(sendUserRequest(window, 4, nullptr), 40);
}

TEST(WindowTest, NestedMessageLoopsEndInnermostFirst)
{
    std::vector<std::string> order;
    Toolkit::instance().requests().post([&] {
        order.push_back("outer running");
        // Posted from inside the outer request, so it runs in the inner loop started just after.
        Toolkit::instance().requests().post([&] {
            order.push_back("inner running");
            // Ends only the innermost loop that is running.
            postQuitMessage();
        });
        runMessageLoop();
        order.push_back("inner ended");
        // Reached only once the inner loop has returned; ends the outer loop.
        postQuitMessage();
    });
    runMessageLoop();
    order.push_back("outer ended");
    EXPECT_EQ(order, (std::vector<std::string>{"outer running", "inner running", "inner ended", "outer ended"}));
}

TEST(WindowTest, AQuitPostedWhileNoLoopRunsEndsTheNextLoopAtOnce)
{
    // Posted before any loop runs; the quit is kept for the next loop, or this test would hang.
    postQuitMessage();
    runMessageLoop();  // returns at once
    SUCCEED();
}

TEST(WindowTest, DrainMessagesRunsWhatIsWaiting)
{
    int runs = 0;
    Toolkit::instance().requests().post([&] { ++runs; });
    Toolkit::instance().requests().post([&] { ++runs; });
    // Runs both queued requests without starting a loop.
    drainMessages();
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace zav
