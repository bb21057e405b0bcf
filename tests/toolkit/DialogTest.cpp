#include "state/WindowGeometry.h"
#include "tests/toolkit/Recorders.h"
#include "tests/toolkit/ToolkitEnvironment.h"
#include "toolkit/Button.h"
#include "toolkit/Dialog.h"
#include "toolkit/EntryField.h"
#include "toolkit/Label.h"
#include "toolkit/ListBox.h"
#include "toolkit/Notebook.h"
#include "toolkit/SComboBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace zav {
namespace {

using test::ButtonRecorder;
using test::pump;

// Ends the dialog with the button's id when a button is pressed.
class EndOnButton : public AButtonListener {
public:
    explicit EndOnButton(Dialog& dialog) : dialog_(dialog) {}
    void buttonEvent(const ButtonEvent& event) override { dialog_.endDialog(event.id); }

private:
    Dialog& dialog_;
};

// A dialog of the usual kind: a label and an entry field, a check box, a list, and
// OK (default) and Cancel at the bottom.
class SampleDialog : public Dialog {
public:
    explicit SampleDialog(int style = DialogStyle::kModal)
        : Dialog(nullptr, "Sample", style, 100, 100, 400, 300),
          label(this, "~Name:", 0, 10, 260, 80, 24),
          field(this, EntryFieldStyle::kBorder, 100, 260, 290, 26),
          check(this, "~Wrap around", 0, 10, 225, 200, 24),
          list(this, 0, 10, 60, 380, 150),
          ok(this, "OK", ButtonStyle::kDefault, 180, 10, 100, 30),
          cancel(this, "Cancel", 0, 290, 10, 100, 30),
          ender(*this)
    {
        ok.addButtonListener(&ender);
        cancel.addButtonListener(&ender);
        showChildren();
    }

    Label label;
    EntryField field;
    CheckBox check;
    ListBox list;
    Button ok;
    Button cancel;
    EndOnButton ender;
};

// The widget with the focus in the dialog's window.
QWidget* focusIn(const Dialog& dialog)
{
    return dialog.outerHandle()->focusWidget();
}

// Runs the dialog's loop with the action done from inside it.
int runWith(Dialog& dialog, const std::function<void()>& action)
{
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.outerHandle()));
        action();
        // Whatever the action did, the loop ends: a test never hangs.
        QTimer::singleShot(2000, dialog.outerHandle(), [&] { dialog.endDialog(-99); });
    });
    return dialog.run();
}

TEST(DialogTest, ResizingFollowsTheLayoutModes)
{
    SampleDialog dialog(0);
    // The list grows both ways, the buttons keep to the bottom right.
    dialog.list.layoutModes() = {0, 0, 2, 2};
    dialog.ok.layoutModes() = {2, 2, 0, 0};
    dialog.cancel.layoutModes() = {2, 2, 0, 0};
    dialog.field.layoutModes() = {0, 0, 2, 0};
    dialog.setAnchored(1);
    dialog.setSize(500, 400);

    EXPECT_EQ((Rect{dialog.list.getX(), dialog.list.getY(), dialog.list.width(), dialog.list.height()}),
              (Rect{10, 60, 480, 250}));
    EXPECT_EQ((Point{dialog.ok.getX(), dialog.ok.getY()}), (Point{280, 10}));
    EXPECT_EQ((Point{dialog.cancel.getX(), dialog.cancel.getY()}), (Point{390, 10}));
    // Mode 0 vertically keeps the distance to the top edge.
    EXPECT_EQ((Rect{dialog.field.getX(), dialog.field.getY(), dialog.field.width(), dialog.field.height()}),
              (Rect{100, 360, 390, 26}));
    EXPECT_EQ(dialog.label.getY(), 360);

    // Back to the first size, everything is where it was.
    dialog.setSize(400, 300);
    EXPECT_EQ((Rect{dialog.list.getX(), dialog.list.getY(), dialog.list.width(), dialog.list.height()}),
              (Rect{10, 60, 380, 150}));
    EXPECT_EQ((Point{dialog.ok.getX(), dialog.ok.getY()}), (Point{180, 10}));
}

TEST(DialogTest, WithoutAnchoringControlsScaleAndNeverReachOverTheTop)
{
    SampleDialog dialog(0);
    dialog.setSize(800, 600);
    EXPECT_EQ((Rect{dialog.list.getX(), dialog.list.getY(), dialog.list.width(), dialog.list.height()}),
              (Rect{20, 120, 760, 300}));

    Dialog small(nullptr, "", 0, 0, 0, 200, 100);
    Window child(&small, "", 0, 0, 50, 100, 50);
    child.layoutModes() = {0, 0, 0, 2};
    small.setAnchored(1);
    // The height grows by 40 while the top edge stays 0 from the top...
    small.setSize(200, 140);
    EXPECT_EQ((Rect{child.getX(), child.getY(), child.width(), child.height()}), (Rect{0, 50, 100, 90}));
    // ...and shrinking below what the child had leaves it one pixel high.
    small.outerHandle()->setMinimumSize(0, 0);
    small.setSize(200, 20);
    EXPECT_EQ(child.height(), 1);
}

TEST(DialogTest, FitToFontScalesFromTheDesignFont)
{
    struct Case {
        int fontHeight;
        int charWidth;
        int width;
        int height;
    };
    const Case cases[] = {
        {17, 6, 400, 300},          // the design font: nothing changes
        {20, 6, 400, 300 * 20 / 17},  // a taller font: only the height grows
        {17, 9, 600, 300},
        {20, 9, 600, 352},
    };
    for (const Case& c : cases) {
        SampleDialog dialog(0);
        dialog.fitToFont(c.fontHeight, c.charWidth);
        EXPECT_EQ(dialog.width(), c.width) << c.fontHeight << "/" << c.charWidth;
        EXPECT_EQ(dialog.height(), c.height) << c.fontHeight << "/" << c.charWidth;
        // The controls scaled with it: the list keeps its share of the dialog.
        EXPECT_EQ(dialog.list.height(), 150 * c.height / 300);
        // ...and the fitted size is the smallest the user can make it.
        EXPECT_EQ(dialog.outerHandle()->minimumSize(), QSize(c.width, c.height));
    }
}

TEST(DialogTest, ADialogCannotBeShrunkBelowItsDesignedSize)
{
    SampleDialog dialog(0);
    dialog.show(true, true);
    dialog.outerHandle()->resize(100, 50);
    pump();
    EXPECT_EQ(dialog.outerHandle()->size(), QSize(400, 300));
}

TEST(DialogTest, EscapeInAnyControlEndsTheDialogWithZero)
{
    const auto widgetOf = [](SampleDialog& dialog, int which) -> QWidget* {
        switch (which) {
        case 0: return dialog.field.edit().clientHandle();
        case 1: return dialog.check.clientHandle();
        case 2: return dialog.list.clientHandle();
        default: return dialog.ok.clientHandle();
        }
    };
    for (int which = 0; which < 4; ++which) {
        SampleDialog dialog;
        const int result = runWith(dialog, [&] { QTest::keyClick(widgetOf(dialog, which), Qt::Key_Escape); });
        EXPECT_EQ(result, 0) << "control " << which;
        EXPECT_FALSE(dialog.isVisible());
    }
    // A dialog without controls has the focus itself.
    Dialog bare(nullptr, "", DialogStyle::kModal, 0, 0, 100, 50);
    EXPECT_EQ(runWith(bare, [&] { QTest::keyClick(focusIn(bare), Qt::Key_Escape); }), 0);
}

TEST(DialogTest, ReturnPressesTheDefaultButtonEvenInAnEntryField)
{
    SampleDialog dialog;
    const int result = runWith(dialog, [&] {
        QTest::keyClicks(dialog.field.edit().clientHandle(), "text");
        QTest::keyClick(dialog.field.edit().clientHandle(), Qt::Key_Return);
    });
    EXPECT_EQ(result, dialog.ok.id());
    EXPECT_EQ(dialog.field.text(), "text");

    // A disabled default button is not pressed.
    SampleDialog disabled;
    disabled.ok.setEnabled(false);
    EXPECT_EQ(runWith(disabled, [&] { QTest::keyClick(disabled.field.edit().clientHandle(), Qt::Key_Return); }), -99);
}

TEST(DialogTest, AccessKeysActOnTheirControls)
{
    SampleDialog dialog;
    bool focusedCheck = false;
    bool focusedField = false;
    runWith(dialog, [&] {
        // From the entry field: Alt+W toggles the check box and focuses it.
        QTest::keyClick(dialog.field.edit().clientHandle(), Qt::Key_W, Qt::AltModifier);
        focusedCheck = focusIn(dialog) == dialog.check.clientHandle();
        // A label's key goes to the control after it.
        QTest::keyClick(dialog.check.clientHandle(), Qt::Key_N, Qt::AltModifier);
        focusedField = focusIn(dialog) == dialog.field.edit().clientHandle();
        dialog.endDialog(1);
    });
    EXPECT_TRUE(dialog.check.isChecked());
    EXPECT_TRUE(focusedCheck);
    EXPECT_TRUE(focusedField);
}

TEST(DialogTest, TabAndArrowsMoveThroughTheControlsSkippingLabels)
{
    SampleDialog dialog;
    std::vector<QWidget*> visited;
    runWith(dialog, [&] {
        // The first control has the focus when the dialog opens.
        visited.push_back(focusIn(dialog));
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(focusIn(dialog), Qt::Key_Tab);
            visited.push_back(focusIn(dialog));
        }
        QTest::keyClick(focusIn(dialog), Qt::Key_Backtab, Qt::ShiftModifier);
        visited.push_back(focusIn(dialog));
        // From a button the arrows move too.
        QTest::keyClick(focusIn(dialog), Qt::Key_Right);
        visited.push_back(focusIn(dialog));
        dialog.endDialog(1);
    });
    QWidget* const field = dialog.field.edit().clientHandle();
    const std::vector<QWidget*> expected = {field,
                                            dialog.check.clientHandle(),
                                            dialog.list.clientHandle(),
                                            dialog.ok.clientHandle(),
                                            dialog.cancel.clientHandle(),
                                            field,
                                            dialog.cancel.clientHandle(),
                                            field};
    EXPECT_EQ(visited, expected);
}

// A dialog holding a notebook with two pages of controls.
class NotebookDialog : public Dialog {
public:
    NotebookDialog()
        : Dialog(nullptr, "Pages", DialogStyle::kModal, 100, 100, 300, 200),
          notebook(this, 0, 0, 0, 300, 200),
          first(&notebook, "", 0, 0, 0, 10, 10),
          second(&notebook, "", 0, 0, 0, 10, 10)
    {
        notebook.addPage(first, "First");
        notebook.addPage(second, "Second");
        firstButton = std::make_unique<Button>(&first, "One", 0, 10, 10, 80, 30);
        firstField = std::make_unique<EntryField>(&first, 0, 100, 10, 80, 26);
        secondCheck = std::make_unique<CheckBox>(&second, "Tw~o", 0, 10, 10, 80, 30);
        first.showChildren();
        second.showChildren();
        notebook.show(true, false);
        notebook.select(0);
    }

    Notebook notebook;
    Window first;
    Window second;
    std::unique_ptr<Button> firstButton;
    std::unique_ptr<EntryField> firstField;
    std::unique_ptr<CheckBox> secondCheck;
};

TEST(DialogTest, NotebookPagesPassTheFocusAndTheKeysOn)
{
    NotebookDialog dialog;
    std::vector<QWidget*> visited;
    std::vector<int> pages;
    runWith(dialog, [&] {
        visited.push_back(focusIn(dialog));
        QTest::keyClick(focusIn(dialog), Qt::Key_Tab);
        visited.push_back(focusIn(dialog));
        QTest::keyClick(focusIn(dialog), Qt::Key_PageDown, Qt::AltModifier);
        pages.push_back(dialog.notebook.currentIndex());
        // Selecting a page gives its first control the focus.
        visited.push_back(focusIn(dialog));
        QTest::keyClick(focusIn(dialog), Qt::Key_Tab, Qt::ControlModifier);
        pages.push_back(dialog.notebook.currentIndex());
        QTest::keyClick(focusIn(dialog), Qt::Key_PageUp, Qt::ControlModifier);
        pages.push_back(dialog.notebook.currentIndex());
        QTest::keyClick(focusIn(dialog), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        pages.push_back(dialog.notebook.currentIndex());
        // An access key on the other page is not there to be pressed.
        QTest::keyClick(focusIn(dialog), Qt::Key_O, Qt::AltModifier);
        QTest::keyClick(focusIn(dialog), Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.result(), 0);
    const std::vector<QWidget*> expected = {dialog.firstButton->clientHandle(),
                                            dialog.firstField->edit().clientHandle(),
                                            dialog.secondCheck->clientHandle()};
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(pages, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_FALSE(dialog.secondCheck->isChecked());
}

TEST(DialogTest, AKeyHandledWhenQtAskedAboutShortcutsActsOnceEvenWhenItMovedTheFocus)
{
    // The desktop asks about shortcuts first and then sends the key to whatever has
    // the focus by then: turning the page moved the focus to the other page.
    NotebookDialog dialog;
    std::vector<int> pages;
    runWith(dialog, [&] {
        QWidget* before = focusIn(dialog);
        // As the window system delivers it.
        QTest::keyClick(dialog.outerHandle()->windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
        pages.push_back(dialog.notebook.currentIndex());
        EXPECT_NE(focusIn(dialog), before);
        QTest::keyClick(dialog.outerHandle()->windowHandle(), Qt::Key_PageUp, Qt::AltModifier);
        pages.push_back(dialog.notebook.currentIndex());
        dialog.endDialog(1);
    });
    EXPECT_EQ(pages, (std::vector<int>{1, 0}));
}

TEST(DialogTest, AModalDialogNestsAndBlocksItsOwner)
{
    Window owner(nullptr, "", 0, 50, 50, 600, 400);
    owner.show(true, true);
    Dialog outer(&owner, "outer", DialogStyle::kModal | DialogStyle::kCentred, 0, 0, 200, 100);
    Dialog inner(&outer, "inner", DialogStyle::kModal, 0, 0, 100, 50);
    EXPECT_EQ(outer.outerHandle()->windowModality(), Qt::WindowModal);
    // Centred over the owner.
    EXPECT_EQ((Point{outer.getX(), outer.getY()}), (Point{50 + 200, 50 + 150}));
    int innerResult = -1;
    const int outerResult = runWith(outer, [&] {
        innerResult = runWith(inner, [&] { inner.endDialog(7); });
        outer.endDialog(8);
    });
    EXPECT_EQ(innerResult, 7);
    EXPECT_EQ(outerResult, 8);
}

TEST(DialogTest, TheFocusGoesBackWhereItWasWhenTheDialogEnds)
{
    // Typing after a dialog must reach the window it was opened from, with or
    // without a window manager to hand the focus back.
    Window owner(nullptr, "", 0, 50, 50, 600, 400);
    EntryField field(&owner, EntryFieldStyle::kBorder, 10, 10, 200, 26);
    owner.showChildren();
    owner.show(true, true);
    ASSERT_TRUE(QTest::qWaitForWindowActive(owner.outerHandle()));
    field.setFocus();
    pump(20);
    SampleDialog dialog;
    runWith(dialog, [&] { dialog.endDialog(1); });
    pump(20);
    EXPECT_TRUE(field.clientHandle()->hasFocus());
}

TEST(DialogTest, AModelessDialogReturnsAtOnceAndHidesWhenEnded)
{
    Dialog dialog(nullptr, "", 0, 0, 0, 100, 50);
    dialog.setVisible(true);
    EXPECT_TRUE(dialog.isVisible());
    dialog.endDialog(3);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 3);
}

TEST(DialogTest, TheGeometryKeyKeepsWhereTheUserPutTheDialog)
{
    windowGeometry().clear();
    {
        Dialog first(nullptr, "", 0, 0, 0, 200, 100);
        first.restoreGeometry("sampleKey");
        first.show(true, true);
        first.setPosition(123, 234);
        first.setSize(250, 120);
    }
    Dialog second(nullptr, "", 0, 0, 0, 200, 100);
    second.restoreGeometry("sampleKey");
    EXPECT_EQ((Rect{second.getX(), second.getY(), second.width(), second.height()}), (Rect{123, 234, 250, 120}));
    windowGeometry().clear();
}

}  // namespace
}  // namespace zav
