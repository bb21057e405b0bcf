/*
 * Tests the notebook control through a fixture that owns a 400 by 300 window holding a notebook of
 * the same size, with recorders for its selection and close events. Each test adds pages through
 * addPage, then drives the notebook by direct calls, synthesized clicks, keys, wheel events or a
 * pop-up menu. It then checks the current index, the page sizes and visibility, the focus, and
 * what the recorders got. Points are worked out in the notebook's bottom-up coordinates and turned
 * into Qt's top-down ones only where an event is sent.
 */
#include "state/StringTable.h"
#include "tests/toolkit/Recorders.h"
#include "tests/toolkit/ToolkitEnvironment.h"
#include "toolkit/Button.h"
#include "toolkit/Notebook.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace zav {
namespace {

using test::ButtonRecorder;
using test::pump;
using test::SelectionRecorder;

class NotebookTest : public ::testing::Test {
protected:
    // The listeners are attached here, before any page exists, so the selection made by the very
    // first addPage is recorded too; the first test expects {0, 1} after two pages.
    NotebookTest()
    {
        window.show(true, true);
        notebook.show(true, false);
        notebook.addSelectionListener(&selections);
        notebook.addButtonListener(&closes);
    }

    Window& addPage(std::string_view label)
    {
        // Each page is created at 10 by 10 and takes the notebook's page size once added. The
        // unique_ptr keeps the window's address fixed while the vector grows, so the returned
        // reference stays valid.
        pages.push_back(std::make_unique<Window>(&notebook, "", 0, 0, 0, 10, 10));
        notebook.addPage(*pages.back(), label);
        return *pages.back();
    }

    // A point inside the tab, in the notebook's (bottom-up) coordinates.
    Point pointOnTab(int index) const
    {
        // Scans the strip's middle row from the left and returns the leftmost column that
        // hit-tests to the tab. The strip sits at the top and y counts up, so with height 300 and
        // a strip of 20 the row is y 290.
        for (int x = 0; x < notebook.width(); ++x) {
            const Point point{x, notebook.height() - notebook.stripHeight() / 2};
            if (notebook.tabAt(point) == index)
                return point;
        }
        // A tab that is scrolled away or absent fails the test but still yields a point, so the
        // test carries on instead of stopping here.
        ADD_FAILURE() << "tab " << index << " is not visible";
        return {};
    }

    void click(Point point, Qt::MouseButton button = Qt::LeftButton)
    {
        // Flips bottom-up y into Qt's top-down rows as height - y - 1: with height 300, y 290
        // becomes row 9.
        QTest::mouseClick(notebook.clientHandle(), button, Qt::NoModifier, QPoint(point.x, notebook.height() - point.y - 1));
    }

    // Declared before the notebook because the notebook takes it as its parent when it is
    // constructed.
    Window window{nullptr, "", 0, 100, 100, 400, 300};
    Notebook notebook{&window, 0, 0, 0, 400, 300};
    // Owns the page windows; the notebook is only handed references to them.
    std::vector<std::unique_ptr<Window>> pages;
    SelectionRecorder selections;
    ButtonRecorder closes;
};

TEST_F(NotebookTest, TheStripAppearsWithTheSecondTabAndPagesMakeRoomForIt)
{
    Window& first = addPage("first");
    // With a single page there is no strip, so the page gets the notebook's full 300 height.
    EXPECT_EQ(notebook.stripHeight(), 0);
    EXPECT_EQ(first.height(), 300);
    EXPECT_TRUE(first.isVisible());

    Window& second = addPage("second");
    // The second page brings the strip in; both pages shrink by its height and sit at y 0, under
    // the strip in bottom-up terms.
    const int strip = notebook.stripHeight();
    EXPECT_GT(strip, 14);
    EXPECT_EQ(first.height(), 300 - strip);
    EXPECT_EQ(second.height(), 300 - strip);
    EXPECT_EQ(second.getY(), 0);
    // Adding a page also selects it, which hides the one shown before.
    EXPECT_FALSE(first.isVisible());
    EXPECT_TRUE(second.isVisible());
    EXPECT_EQ(notebook.currentIndex(), 1);
    EXPECT_EQ(selections.indexes, (std::vector<int>{0, 1}));
}

TEST_F(NotebookTest, RemovingTheCurrentLastTabSelectsTheOneBefore)
{
    addPage("a");
    addPage("b");
    Window& last = addPage("c");
    // Drops the selections made while adding pages, so only the removal's own selection is left to
    // check.
    selections.indexes.clear();
    notebook.removePage(last);
    EXPECT_EQ(notebook.count(), 2);
    EXPECT_EQ(notebook.currentIndex(), 1);
    EXPECT_EQ(selections.indexes, std::vector<int>{1});
    EXPECT_TRUE(last.isVisible());  // nothing was hidden

    notebook.removePage(*pages[0]);  // before the current one
    EXPECT_EQ(notebook.currentIndex(), 0);
    EXPECT_EQ(notebook.tab(0).page, pages[1].get());
    // Back to one page, the strip goes away and the remaining page regains the full height.
    EXPECT_EQ(notebook.stripHeight(), 0);
    EXPECT_EQ(pages[1]->height(), 300);

    notebook.removePage(*pages[1]);
    // With no pages left there is no current tab, which reads as -1.
    EXPECT_EQ(notebook.currentIndex(), -1);
}

TEST_F(NotebookTest, NextAndPreviousWrapAround)
{
    addPage("a");
    addPage("b");
    addPage("c");
    // The page added last is current (index 2), so next wraps to 0 and previous from 0 wraps back
    // to 2.
    notebook.next();
    EXPECT_EQ(notebook.currentIndex(), 0);
    notebook.previous();
    EXPECT_EQ(notebook.currentIndex(), 2);
    EXPECT_EQ(notebook.indexOf(*pages[1]), 1);
}

TEST_F(NotebookTest, ClickingATabSelectsIt)
{
    addPage("one");
    addPage("two");
    addPage("three");
    click(pointOnTab(0));
    EXPECT_EQ(notebook.currentIndex(), 0);
    EXPECT_TRUE(pages[0]->isVisible());
    EXPECT_FALSE(pages[2]->isVisible());
}

TEST_F(NotebookTest, ALabelTooLongForTheStripLosesItsStart)
{
    addPage("short");
    const std::string label = "/a/very/long/directory/name/that/goes/on/and/on/file.txt";
    addPage(label);
    const Notebook::Tab& tab = notebook.tab(1);
    // firstShown is the index of the first label character drawn; above 0 means the start of the
    // label was cut.
    EXPECT_GT(tab.firstShown, 0u);
    // The text part of the tab, its width less the padding, must fit inside the 400-wide strip
    // less both arrows and 24 more.
    EXPECT_LE(tab.width - Notebook::kTabPadding, 400 - 2 * Notebook::kArrowWidth - 24);
    // The label shows its end after an ellipsis.
    const std::string shown = notebook.shownLabel(1);
    EXPECT_EQ(shown.front(), '\x85');
    EXPECT_EQ(shown.substr(1), label.substr(tab.firstShown));
    // At 2000 pixels wide the whole label fits, so the cut is undone.
    notebook.setSize(2000, 300);
    EXPECT_EQ(notebook.tab(1).firstShown, 0u);
}

// A page holding two buttons.
struct ButtonPage {
    // The two buttons are side by side at x 10 and 100; showChildren makes them visible so they
    // can take the focus.
    ButtonPage(Window& page) : first(&page, "first", 0, 10, 10, 80, 30), second(&page, "second", 0, 100, 10, 80, 30)
    {
        page.showChildren();
    }
    Button first;
    Button second;
};

TEST_F(NotebookTest, KeysTheControlsLeaveAndTheWheelOverTheStripTurnThePages)
{
    // Keys go to the focus widget, which needs an active window, so the test stops here if the
    // window never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.outerHandle()));
    std::vector<std::unique_ptr<ButtonPage>> buttons;
    for (const char* label : {"one", "two", "three"})
        buttons.push_back(std::make_unique<ButtonPage>(addPage(label)));
    // Starting from page 0, the cases below move through 1, 2, 0, 2, 1, 0, 0, each key acting on
    // the page the previous one left.
    notebook.select(0);
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int expected;
    };
    // Ctrl+Tab and Ctrl or Alt with PageDown turn forward; Ctrl+Shift+Backtab and Alt or Ctrl with
    // PageUp turn back; both wrap between 2 and 0. PageUp on its own changes nothing.
    const Case cases[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 2},
        {Qt::Key_PageDown, Qt::AltModifier, 0},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
        {Qt::Key_PageUp, Qt::AltModifier, 1},
        {Qt::Key_PageUp, Qt::ControlModifier, 0},
        {Qt::Key_PageUp, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        // The focus is looked up again for each key, because turning a page gives the focus to a
        // control on the new page.
        QWidget* focus = window.outerHandle()->focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, static_cast<Qt::Key>(c.key), c.modifiers);
        EXPECT_EQ(notebook.currentIndex(), c.expected) << c.key << " " << c.modifiers;
    }

    // A key the control's listeners take stays with the control.
    test::KeyRecorder keeper;
    // keeper consumes every key by default, so the notebook must not see Ctrl+PageDown.
    buttons[0]->first.addKeyListener(&keeper);
    QTest::keyClick(buttons[0]->first.clientHandle(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(notebook.currentIndex(), 0);

    const auto wheel = [&](int delta) {
        // The wheel event is built in Qt's top-down coordinates directly: row stripHeight / 2 is
        // the strip's middle, and x is the same in both systems.
        const QPoint at(pointOnTab(0).x, notebook.stripHeight() / 2);
        QWheelEvent event(at, notebook.clientHandle()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(notebook.clientHandle(), &event);
    };
    // A negative delta, the wheel turned towards the user, moves forward from 0 to 1; a positive
    // one moves back.
    wheel(-120);
    EXPECT_EQ(notebook.currentIndex(), 1);
    wheel(120);
    EXPECT_EQ(notebook.currentIndex(), 0);
}

TEST_F(NotebookTest, ASelectedPageGivesItsFirstControlTheFocusAndTabMovesOn)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.outerHandle()));
    Window& first = addPage("one");
    Window& second = addPage("two");
    ButtonPage firstButtons(first);
    ButtonPage secondButtons(second);
    // Clicking a tab selects its page and moves the focus to the page's first control.
    click(pointOnTab(0));
    EXPECT_EQ(QApplication::focusWidget(), firstButtons.first.clientHandle());
    click(pointOnTab(1));
    EXPECT_EQ(QApplication::focusWidget(), secondButtons.first.clientHandle());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), secondButtons.second.clientHandle());

    // A page of its own drawing, with the focus, passes Tab on as well.
    Window& drawn = addPage("drawn");
    ButtonPage drawnButtons(drawn);
    // The focus is put on the page window itself, so the Tab below has to pass from the page down
    // to its first button.
    drawn.setFocus();
    QTest::keyClick(drawn.clientHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), drawnButtons.first.clientHandle());
}

TEST_F(NotebookTest, LabelsAreCentredInTheirTabsInTheStylesTextColour)
{
    addPage("first page");
    addPage("W");
    // Selects page 0 and pumps for 50 ms so the strip is repainted before it is grabbed.
    notebook.select(0);
    pump(50);
    const QImage image = test::grab(notebook);
    // Masked to 0x00RRGGBB so it compares directly with what pixelAt returns.
    const int textColour =
        static_cast<int>(notebook.clientHandle()->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF);
    for (int index = 0; index < 2; ++index) {
        // The columns of the tab in which the label's colour shows.
        int left = -1;
        int right = -1;
        const int tabY = notebook.height() - notebook.stripHeight() / 2;
        const Point inside = pointOnTab(index);
        int tabLeft = inside.x;
        // Widens outwards from a known inside point to find the tab's full extent on the strip's
        // middle row.
        while (tabLeft > 0 && notebook.tabAt({tabLeft - 1, tabY}) == index)
            --tabLeft;
        int tabRight = inside.x;
        while (notebook.tabAt({tabRight + 1, tabY}) == index)
            ++tabRight;
        // The current tab lies over the overlap of its neighbour.
        if (index > notebook.currentIndex())
            tabLeft -= Notebook::kOverlap;
        else if (index < notebook.currentIndex())
            tabRight += Notebook::kOverlap;
        // Three pixels are skipped at each edge so the tab's border is not taken for text.
        for (int x = tabLeft + 3; x <= tabRight - 3; ++x) {
            for (int y = notebook.height() - notebook.stripHeight() + 3; y < notebook.height() - 3; ++y) {
                if (test::pixelAt(image, x, y) == textColour) {
                    if (left < 0)
                        left = x;
                    right = x;
                }
            }
        }
        ASSERT_GE(left, 0) << "tab " << index << " shows no text in the style's colour";
        const int before = left - tabLeft;
        const int after = tabRight - right;
        // before and after are the empty columns on either side of the text; a difference of up to
        // 3 passes, so 20 before and 22 after counts as centred.
        EXPECT_LE(std::abs(before - after), 3) << "tab " << index << ": " << before << " before, " << after << " after";
    }
}

TEST_F(NotebookTest, TabsThatDoNotFitScrollWithArrows)
{
    for (int index = 0; index < 20; ++index)
        addPage("tab number " + std::to_string(index));
    EXPECT_GT(notebook.firstVisible(), 0);  // the last one was selected and scrolled into view
    notebook.select(0);
    EXPECT_EQ(notebook.firstVisible(), 0);
    // The right arrow scrolls by one tab, then the left arrow back.
    click({400 - Notebook::kArrowWidth / 2, notebook.height() - notebook.stripHeight() / 2});
    EXPECT_EQ(notebook.firstVisible(), 1);
    click({Notebook::kArrowWidth / 2, notebook.height() - notebook.stripHeight() / 2});
    EXPECT_EQ(notebook.firstVisible(), 0);
    // The arrows only scroll the strip; the selection stays where it was.
    EXPECT_EQ(notebook.currentIndex(), 0);
}

TEST(NotebookCloseBoxTest, ReleasingOverTheCloseBoxClosesTheCurrentTab)
{
    Window window(nullptr, "", 0, 100, 100, 400, 300);
    window.show(true, true);
    // Made outside the fixture, because the close box is chosen by the style given at
    // construction.
    Notebook notebook(&window, NotebookStyle::kCloseBox, 0, 0, 400, 300);
    notebook.show(true, false);
    Window a(&notebook, "", 0, 0, 0, 1, 1);
    Window b(&notebook, "", 0, 0, 0, 1, 1);
    notebook.addPage(a, "a");
    notebook.addPage(b, "b");
    ButtonRecorder closes;
    notebook.addButtonListener(&closes);
    const int stripMiddle = notebook.stripHeight() / 2;
    // The box is aimed at in the middle of the last kCloseBoxSpace columns of the strip, in Qt's
    // top-down coordinates.
    const QPoint box(400 - Notebook::kCloseBoxSpace / 2, stripMiddle);
    QTest::mouseClick(notebook.clientHandle(), Qt::LeftButton, Qt::NoModifier, box);
    // The event carries 1, the index of b, which is current since it was added last.
    EXPECT_EQ(closes.ids, std::vector<int>{1});

    // Pressed on the box but released elsewhere: nothing.
    QTest::mousePress(notebook.clientHandle(), Qt::LeftButton, Qt::NoModifier, box);
    QTest::mouseRelease(notebook.clientHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    EXPECT_EQ(closes.ids.size(), 1u);
}

// Chooses an entry of the next pop-up menu and remembers what the menu offered.
class MenuChooser {
public:
    // The timer's ticks are handled by whatever event loop is running, so they still come while
    // the menu is open and the click that opened it has not yet returned.
    explicit MenuChooser(int id) : id_(id)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Until a pop-up is open a tick does nothing and the timer keeps going.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            timer_.stop();
            QAction* wanted = nullptr;
            for (QAction* action : menu->actions()) {
                // Separators are written as "-" so a test can compare the menu's whole layout at
                // once.
                texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
                // Entries are matched by the integer in their action data, not by their text.
                if (!action->isSeparator() && action->data().toInt() == id_)
                    wanted = action;
            }
            if (wanted) {
                menu->setActiveAction(wanted);
                // Return activates the highlighted entry; with no matching entry the menu is
                // closed without a choice.
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
        // Starts as soon as the chooser exists, so the chooser has to be made before the click
        // that opens the menu; it stops after one menu.
        timer_.start(10);
    }

    std::vector<std::string> texts;

private:
    int id_;
    QTimer timer_;
};

TEST_F(NotebookTest, ARightClickListsTheTabsSortedAndOffersToCloseTheOneUnderThePointer)
{
    // A table of kCloseTabString entries whose last one gets the close text; the empty table is
    // put back at the end so later tests see no strings.
    std::vector<PropString> texts(Notebook::kCloseTabString);
    texts.back().text = "Close tab";
    setStringTable(StringTable(std::move(texts)));
    addPage("beta");
    addPage("Alpha");
    // The "&" shows up doubled in the menu because a single "&" in Qt menu text marks a shortcut
    // letter.
    addPage("gamma & co");
    {
        MenuChooser chooser(Notebook::kCloseTabId);
        // Right-clicking tab 0, "beta", lists the labels sorted without regard to case, then a
        // separator and the close entry.
        click(pointOnTab(0), Qt::RightButton);
        EXPECT_EQ(chooser.texts, (std::vector<std::string>{"Alpha", "beta", "gamma && co", "-", "Close tab"}));
    }
    // The close entry reports the tab under the pointer, 0, not the current tab 2.
    EXPECT_EQ(closes.ids, std::vector<int>{0});
    {
        // The list ids follow the tabs' order in the notebook, not the menu's sorted order:
        // "Alpha" is listed first but is tab 1.
        MenuChooser chooser(Notebook::kTabListFirstId + 1);  // "Alpha"
        click({200, 100}, Qt::RightButton);                  // on the page: no close entry
        EXPECT_EQ(chooser.texts.size(), 3u);
    }
    EXPECT_EQ(notebook.currentIndex(), 1);
    setStringTable(StringTable());
}

}  // namespace
}  // namespace zav
