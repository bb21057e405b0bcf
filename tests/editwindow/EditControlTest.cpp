#include "editwindow/EditControl.h"

#include "buffer/BufferAccess.h"
#include "buffer/BufferLoader.h"
#include "buffer/BufferRegistry.h"
#include "buffer/TextBuffer.h"
#include "commands/BuiltinCommands.h"
#include "commands/CommandQueue.h"
#include "script/ScriptModule.h"
#include "script/TErrorCollector.h"
#include "state/EditorSettings.h"
#include "tests/support/TempDirectory.h"
#include "tests/toolkit/ToolkitEnvironment.h"
#include "view/AsciiView.h"
#include "editwindow/ViewWindow.h"

#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace zav {
namespace {

// Waits until the control's queue has run what it holds, serving meanwhile what
// its commands ask of this thread.
bool runsDry(EditControl& control)
{
    return test::pumpUntil([&] { return control.queue().waitUntilIdle(1); }, 10'000);
}

// An edit control on a buffer, shown and focused.
class EditControlTest : public ::testing::Test {
protected:
    EditControlTest() { enterBuiltinCommands(); }

    ~EditControlTest() override
    {
        control.reset();
        if (hooks)
            destroyModule(std::move(hooks));
    }

    // A control on a buffer that holds the text and has loaded.
    void open(std::string_view content)
    {
        {
            WriteAccess access(buffer);
            buffer.insertText(access.slot(), 0, content, kSilentEdit);
        }
        buffer.notifyLoaded(false, false);
        show();
    }

    void show()
    {
        control = std::make_unique<EditControl>(nullptr, buffer, 0, 0, 400, 200);
        control->setVisible(true);
        control->viewWindow().setFocus();
        test::pump();
    }

    // Defines script functions (the hooks the control runs) for this test.
    void defineHooks(std::string_view source)
    {
        hooks = openModule(source, ScriptModule::Kind::Text, errorCollector(), 0);
    }

    // Waits until the queue has run what it holds and the window has followed.
    void settle()
    {
        ASSERT_TRUE(runsDry(*control));
        test::pump(20);
    }

    std::string text()
    {
        ReadAccess access(buffer);
        return buffer.copyText(access.slot(), 0, buffer.size());
    }

    AsciiView& view() const { return control->textView(); }
    ViewWindow& window() const { return control->viewWindow(); }
    QWidget* widget() const { return window().clientHandle(); }

    // The middle of a cell, in Qt's coordinates (from the top).
    QPoint pointAt(int row, int column) const
    {
        const int cell = window().metrics().cellWidth();
        return {window().marginWidth() + column * cell + cell / 2, row * window().lineHeight() + 2};
    }

    void press(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(widget(), Qt::LeftButton, modifiers, at);
        QTest::mouseRelease(widget(), Qt::LeftButton, modifiers, at);
    }

    void rightClick(QPoint at)
    {
        QTest::mousePress(widget(), Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(widget(), Qt::RightButton, Qt::NoModifier, at);
    }

    TextBuffer buffer{"/nonexistent/edit-control-test.txt"};
    std::unique_ptr<EditControl> control;
    std::unique_ptr<ScriptModule> hooks;
};

// A buffer held by the buffer registry, as the editor's are: a loader keeps it
// alive until it has ended.
struct Registered {
    explicit Registered(const std::string& file)
        : buffer(bufferRegistry().registerBuffer(this, std::make_unique<TextBuffer>(file)))
    {
    }
    ~Registered() { bufferRegistry().releaseBuffers(this); }
    Registered(const Registered&) = delete;
    Registered& operator=(const Registered&) = delete;

    TextBuffer& buffer;
};

// Forty numbered lines of ten digits and a last one.
std::string fortyLines()
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "0123456789\n";
    return text + "last";
}

TEST_F(EditControlTest, TypedKeysEndInTheBufferAndOnTheScreen)
{
    open("");
    QTest::keyClicks(widget(), "ab");
    settle();
    EXPECT_EQ(text(), "ab");
    EXPECT_EQ(view().getPosition(), 2);
    // Glyphs are drawn where the text stands: some pixel of the first two cells
    // differs from the background.
    const auto inked = [&] {
        const QImage image = test::grab(window());
        for (int x = window().marginWidth(); x < window().marginWidth() + 2 * window().metrics().cellWidth(); ++x)
            for (int y = window().height() - window().lineHeight(); y < window().height(); ++y)
                if (test::pixelAt(image, x, y) != settings().textBackground.load())
                    return true;
        return false;
    };
    EXPECT_TRUE(test::pumpUntil(inked));
}

TEST_F(EditControlTest, TypingOnTheLastLineKeepsTheCursorOnScreen)
{
    open(std::string(200, '\n'));
    view().jumpToLine(150);
    QTest::keyClicks(widget(), "x");
    settle();
    ASSERT_TRUE(test::pumpUntil([&] { return window().windowStartLine() > 100; }));
    const Position first = window().windowStartLine();
    EXPECT_LE(first, 150);
    EXPECT_GT(first + window().windowLines(), 150);
}

TEST_F(EditControlTest, ACommandSentWhileTheFileLoadsRunsAfterTheLoad)
{
    test::TempDirectory directory;
    const std::string file = directory.write("loading.txt", "first\nsecond\n");
    const Registered held(file);
    TextBuffer& loading = held.buffer;
    EditControl pane(nullptr, loading, 0, 0, 400, 200);
    pane.setVisible(true);
    pane.executeCommand("toDocumentEnd(); insertString( \"third\" );");
    test::pump(50);
    EXPECT_FALSE(pane.viewsCreated());
    EXPECT_EQ(pane.currentView(), nullptr);

    startBufferLoader(loading, file, nullptr, false);
    ASSERT_TRUE(test::pumpUntil([&] { return pane.viewsCreated(); }));
    ASSERT_TRUE(runsDry(pane));
    ReadAccess access(loading);
    EXPECT_EQ(loading.copyText(access.slot(), 0, loading.size()), "first\nsecond\nthird");
    EXPECT_FALSE(pane.currentView()->isHexView());
}

TEST_F(EditControlTest, TheWindowTheQueueAndALoaderWorkAtOnce)
{
    test::TempDirectory directory;
    std::string content;
    for (int i = 0; i < 20'000; ++i)
        content += "int value_" + std::to_string(i) + " = compute(x, y); // line\n";
    const std::string file = directory.write("busy.c", content);
    const Registered held(file);
    TextBuffer& loading = held.buffer;
    // Counts the loads that ended, so that no loader outlives the buffer.
    struct Loads : LoadObserver {
        std::atomic<int> ended{0};
        void loaded(bool, bool) override { ++ended; }
    } loads;
    loading.addLoadObserver(&loads);
    EditControl pane(nullptr, loading, 0, 0, 400, 200);
    pane.setVisible(true);
    QWidget* client = pane.viewWindow().clientHandle();
    const auto busyWindow = [&] {
        for (int i = 0; i < 20; ++i) {
            QWheelEvent wheel(QPointF(20, 20), client->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(client, &wheel);
            QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
            test::pump(1);
        }
    };
    for (int i = 0; i < 50; ++i)
        pane.queue().enqueueCommand("insertString( \"x\" ); lineDown();");
    startBufferLoader(loading, file, nullptr, false);
    busyWindow();
    ASSERT_TRUE(test::pumpUntil([&] { return pane.viewsCreated(); }));
    // Typing, a reload and the window's scrolling and painting, all at once.
    for (int i = 0; i < 50; ++i)
        pane.queue().enqueueCommand("insertString( \"y\" ); lineDown();");
    startBufferLoader(loading, file, nullptr, true);
    busyWindow();
    ASSERT_TRUE(test::pumpUntil([&] { return loads.ended == 2; }));
    ASSERT_TRUE(runsDry(pane));
    loading.removeLoadObserver(&loads);
    ReadAccess access(loading);
    // The file, and what was typed after the reload took the text away.
    EXPECT_GE(loading.size(), static_cast<Position>(content.size()));
}

TEST_F(EditControlTest, AFileWithALineOver5000BytesOpensInTheHexView)
{
    test::TempDirectory directory;
    const std::string file = directory.write("long.txt", "short\n" + std::string(5001, 'x') + "\n");
    const Registered held(file);
    TextBuffer& loading = held.buffer;
    startBufferLoader(loading, file, nullptr, false);
    ASSERT_TRUE(test::pumpUntil([&] { return loading.loaded(); }));
    // Made after the load: it shows the text at once.
    EditControl pane(nullptr, loading, 0, 0, 400, 200);
    ASSERT_TRUE(pane.viewsCreated());
    EXPECT_TRUE(pane.currentView()->isHexView());
    EXPECT_EQ(pane.viewWindow().view(), pane.currentView());

    // setView switches, tells the scripts and keeps the cursor's position.
    pane.currentView()->jumpToPosition(3);
    pane.executeCommand("setView( 0 );");
    ASSERT_TRUE(runsDry(pane));
    EXPECT_FALSE(pane.currentView()->isHexView());
    EXPECT_EQ(pane.currentView()->getPosition(), 3);
    EXPECT_TRUE(test::pumpUntil([&] { return pane.viewWindow().view() == pane.currentView(); }));
}

TEST_F(EditControlTest, AClickMovesTheCursorExceptBelowTheTextAndTheWheelScrolls)
{
    open(fortyLines());
    press(pointAt(2, 5));
    EXPECT_EQ(view().getLine(), 3);
    EXPECT_EQ(view().getCursorColumn(), 6);
    EXPECT_FALSE(view().hasValidBlockMark());

    QWheelEvent wheel(QPointF(pointAt(1, 1)), widget()->mapToGlobal(QPointF(pointAt(1, 1))), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget(), &wheel);
    // One notch down: the desktop's lines per notch.
    EXPECT_EQ(window().windowStartLine(), 1 + QApplication::wheelScrollLines());

    // Below the end of the text nothing moves.
    window().scrollToLine(40);
    press(pointAt(window().windowLines() - 1, 1));
    EXPECT_EQ(view().getLine(), 3);
    EXPECT_EQ(view().getCursorColumn(), 6);
}

TEST_F(EditControlTest, ShiftClickAndDraggingMarkTheBlock)
{
    open(fortyLines());
    // Between the steps the scripts' block hooks run, while which the mouse
    // only takes the focus.
    press(pointAt(0, 2));
    settle();
    press(pointAt(1, 4), Qt::ShiftModifier);
    settle();
    EXPECT_EQ(view().getBlockStart(), 2);
    EXPECT_EQ(view().getBlockEnd(), 11 + 4);

    // A new press collapses the block; a drag spans it, backwards too.
    QTest::mousePress(widget(), Qt::LeftButton, Qt::NoModifier, pointAt(2, 3));
    EXPECT_FALSE(view().hasValidBlockMark());
    settle();
    QTest::mouseMove(widget(), pointAt(3, 7));
    settle();
    QTest::mouseMove(widget(), pointAt(1, 1));
    QTest::mouseRelease(widget(), Qt::LeftButton, Qt::NoModifier, pointAt(1, 1));
    EXPECT_EQ(view().getBlockStart(), 11 + 1);
    EXPECT_EQ(view().getBlockEnd(), 22 + 3);
    EXPECT_EQ(view().getPosition(), 11 + 1);
    EXPECT_FALSE(view().isMarking());
}

TEST_F(EditControlTest, ARightClickInTheBlockKeepsCursorAndBlockOutsideItMovesTheCursor)
{
    // The menu's hook gets the cursor the menu is to act on.
    defineHooks("buildPopupMenu( control, position, x, y ) { if ( position == getPosition() ) saveNumberedPos( 1 ); }");
    open(fortyLines());
    control->executeCommand("jumpToPosition( 22 ); beginMark(); jumpToPosition( 30 ); endMark();");
    settle();

    rightClick(pointAt(2, 5));  // position 27: in the block
    settle();
    EXPECT_EQ(view().numberedPos(1), 30);
    EXPECT_EQ(view().getPosition(), 30);
    EXPECT_EQ(view().getBlockStart(), 22);
    EXPECT_EQ(view().getBlockEnd(), 30);

    rightClick(pointAt(0, 4));  // outside the block
    settle();
    EXPECT_EQ(view().numberedPos(1), 4);
    EXPECT_EQ(view().getPosition(), 4);
}

TEST_F(EditControlTest, DoubleAndTripleClicksRunTheirHooks)
{
    defineHooks("mouseDoubleClick() { insertString( \"2\" ); }\nmouseTripleClick() { insertString( \"3\" ); }");
    open("abcdef");
    press(pointAt(0, 1));
    QTest::mouseDClick(widget(), Qt::LeftButton, Qt::NoModifier, pointAt(0, 1));
    QTest::mousePress(widget(), Qt::LeftButton, Qt::NoModifier, pointAt(0, 1));
    QTest::mouseRelease(widget(), Qt::LeftButton, Qt::NoModifier, pointAt(0, 1));
    settle();
    EXPECT_EQ(text(), "a23bcdef");
}

TEST_F(EditControlTest, PagingMovesTheCursorAlongAndStopsAtTheEnd)
{
    open(fortyLines());
    const int page = window().windowLines() - 1;
    control->executeCommand("pageDown();");
    settle();
    EXPECT_EQ(window().windowStartLine(), 1 + page);
    EXPECT_EQ(view().getLine(), 1 + page);

    // Paging on at the end: the cursor goes to the last line and stays there.
    for (int i = 0; i < 5; ++i)
        control->executeCommand("pageDown();");
    settle();
    EXPECT_EQ(view().getLine(), 41);
    const Position start = window().windowStartLine();
    control->executeCommand("pageDown();");
    settle();
    EXPECT_EQ(view().getLine(), 41);
    EXPECT_EQ(window().windowStartLine(), start);

    for (int i = 0; i < 8; ++i)
        control->executeCommand("pageUp();");
    settle();
    EXPECT_EQ(window().windowStartLine(), 1);
    EXPECT_EQ(view().getLine(), 1);

    // A line at a time: the cursor stays on screen.
    control->executeCommand("screenLineDown(); screenLineDown();");
    settle();
    EXPECT_EQ(window().windowStartLine(), 3);
    EXPECT_EQ(view().getLine(), 3);
}

TEST_F(EditControlTest, SnapshotAppendsTheWindowsRowsToTheSnapFile)
{
    test::TempDirectory directory;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(directory.path());
    open(fortyLines());
    control->executeCommand("snapshot(); lineDown(); snapshot();");
    settle();
    std::filesystem::current_path(before);
    std::ifstream in(directory / "snap");
    const std::string snap{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Two snapshots, the second after the cursor went down a line.
    EXPECT_EQ(snap.find("\n--------------\n"), 0u);
    const std::size_t second = snap.find("\n--------------\n", 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(snap.find("windowStart: 0, windowStartLine: 1, cursorLine: 1, lineStart: 0"), std::string::npos);
    EXPECT_NE(snap.find("cursorLine: 2, lineStart: 11", second), std::string::npos);
    EXPECT_NE(snap.find("[(01) ", second), std::string::npos);
    EXPECT_NE(snap.find(", 0011] "), std::string::npos);
}

TEST_F(EditControlTest, APopupWindowClosesWhenThePointerMovesAway)
{
    open(fortyLines());
    control->executeCommand("popupWindow( \"a note\" );");
    settle();
    ASSERT_TRUE(control->popupWindowShown());
    QTest::mouseMove(widget(), pointAt(0, 0));
    EXPECT_TRUE(control->popupWindowShown());  // still near the caret
    QTest::mouseMove(widget(), pointAt(6, 20));
    EXPECT_FALSE(control->popupWindowShown());
}

TEST_F(EditControlTest, TheCursorComesOnScreenOnceAfterACommandString)
{
    open(fortyLines());
    control->executeCommand("jumpToLine( 40 ); jumpToLine( 2 ); jumpToLine( 35 );");
    settle();
    const Position first = window().windowStartLine();
    EXPECT_LE(first, 35);
    EXPECT_GT(first + window().windowLines(), 35);
}

TEST_F(EditControlTest, ABlockTheCursorLeftIsClearedAfterTheCommand)
{
    ASSERT_EQ(settings().persistentblocks.load(), 0);
    open(fortyLines());
    control->executeCommand("jumpToPosition( 2 ); beginMark(); jumpToPosition( 5 ); endMark();");
    settle();
    EXPECT_TRUE(view().hasValidBlockMark());
    control->executeCommand("charRight();");
    settle();
    EXPECT_FALSE(view().hasValidBlockMark());
}

TEST_F(EditControlTest, ShowsTheBlockOnScreenWhereItIs)
{
    open("0123456789\nabcdef\nxyz\n");
    control->executeCommand("jumpToPosition( 4 ); beginMark(); jumpToPosition( 20 ); endMark();");
    settle();
    const int cell = window().metrics().cellWidth();
    // The top and bottom pixel rows of each row's first cells.
    const auto colourAt = [&](const QImage& image, int row, int cell0, bool top) {
        const int y = window().height() - row * window().lineHeight() - (top ? 1 : window().lineHeight());
        return test::pixelAt(image, window().marginWidth() + cell0 * cell + 3, y);  // right of the caret
    };
    const int text = settings().textBackground.load();
    const int mark = settings().markbg.load();
    ASSERT_TRUE(test::pumpUntil([&] { return colourAt(test::grab(window()), 0, 5, true) == mark; }));
    const QImage image = test::grab(window());
    for (const bool top : {true, false}) {
        EXPECT_EQ(colourAt(image, 0, 0, top), text) << top;
        EXPECT_EQ(colourAt(image, 1, 0, top), mark) << top;
        EXPECT_EQ(colourAt(image, 2, 0, top), mark) << top;
        EXPECT_EQ(colourAt(image, 2, 2, top), text) << top;
    }
}

}  // namespace
}  // namespace zav
