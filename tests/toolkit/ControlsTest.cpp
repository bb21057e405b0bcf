/*
 * Tests the toolkit's wrappers around Qt widgets: buttons, check and radio boxes, labels, list and
 * combo boxes, scrollbars, entry fields, a colour grid and tooltips. Each fixture shows a 400 by
 * 300 top-level window to hold the controls, then the tests drive the Qt widgets behind them with
 * QTest clicks and keys. Recorders check what the controls tell their listeners. Other tests cover
 * how "~" access keys become Qt "&" mnemonics, how text moves between the editor's encoding and
 * QString, and that a combo box's y position counts up from the parent's bottom edge.
 */
#include "tests/toolkit/Recorders.h"
#include "tests/toolkit/ToolkitEnvironment.h"
#include "toolkit/Button.h"
#include "toolkit/Desktop.h"
#include "toolkit/EntryField.h"
#include "toolkit/Graphics.h"
#include "toolkit/Label.h"
#include "toolkit/ListBox.h"
#include "toolkit/PopupWindow.h"
#include "toolkit/SComboBox.h"
#include "toolkit/TextConversion.h"
#include "toolkit/Scrollbar.h"
#include "toolkit/ValueSet.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace zav {
namespace {

using test::ButtonRecorder;
using test::FocusRecorder;
using test::KeyRecorder;
using test::pump;
using test::ScrollbarRecorder;
using test::SelectionRecorder;

// A shown top-level window to hold the controls.
class ControlsTest : public ::testing::Test {
protected:
    // The window is shown and awaited here. SetUp checks the result, so a window that never
    // becomes active fails every test.
    ControlsTest()
    {
        window.show(true, true);
        active = QTest::qWaitForWindowActive(window.outerHandle());
    }

    void SetUp() override { ASSERT_TRUE(active); }

    Window window{nullptr, "", 0, 100, 100, 400, 300};
    bool active = false;
};

TEST_F(ControlsTest, ButtonsTellTheirListenersWhenClicked)
{
    // "~OK" shows in Qt as "&OK", while text() keeps the toolkit form.
    Button button(&window, "~OK", ButtonStyle::kDefault, 10, 10, 80, 30);
    button.show(true, false);
    ButtonRecorder recorder;
    button.addButtonListener(&recorder);
    EXPECT_EQ(button.kind(), WindowKind::kButton);
    EXPECT_TRUE(button.isDefault());
    EXPECT_EQ(button.text(), "~OK");
    EXPECT_EQ(static_cast<QAbstractButton*>(button.outerHandle())->text(), QStringLiteral("&OK"));

    QTest::mouseClick(button.outerHandle(), Qt::LeftButton);
    // A real click and press() each tell the listener once, giving the id twice.
    button.press();
    EXPECT_EQ(recorder.ids, (std::vector<int>{button.id(), button.id()}));
    EXPECT_EQ(recorder.sources.front(), &button);
}

TEST_F(ControlsTest, CheckBoxesToggleAndRadioButtonsFormGroups)
{
    CheckBox check(&window, "Check", 0, 10, 10, 100, 20);
    ButtonRecorder recorder;
    check.addButtonListener(&recorder);
    check.show(true, false);
    QTest::mouseClick(check.outerHandle(), Qt::LeftButton);
    EXPECT_TRUE(check.isChecked());
    EXPECT_EQ(recorder.ids, std::vector<int>{check.id()});

    // kGroup starts a new radio group, so A and B form one group and C and D another.
    RadioButton a(&window, "A", WindowStyle::kGroup, 10, 40, 100, 20);
    RadioButton b(&window, "B", 0, 10, 60, 100, 20);
    RadioButton c(&window, "C", WindowStyle::kGroup, 10, 80, 100, 20);
    RadioButton d(&window, "D", 0, 10, 100, 100, 20);
    window.showChildren();
    a.setChecked(true);
    c.setChecked(true);
    // Clicks at (5, 10), on the indicator, checking B and clearing A only.
    QTest::mouseClick(b.outerHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));  // on its indicator
    EXPECT_FALSE(a.isChecked());
    EXPECT_TRUE(b.isChecked());
    EXPECT_TRUE(c.isChecked());  // another group
    EXPECT_EQ(b.kind(), WindowKind::kRadioButton);
}

TEST_F(ControlsTest, LabelsAndGroupBoxes)
{
    Label label(&window, "~Name", LabelStyle::kRight, 10, 10, 100, 20);
    EXPECT_EQ(label.text(), "~Name");
    EXPECT_TRUE(static_cast<QLabel*>(label.outerHandle())->alignment() & Qt::AlignRight);
    label.setText("a~b");
    EXPECT_EQ(label.text(), "a~b");
    EXPECT_EQ(static_cast<QLabel*>(label.outerHandle())->text(), QStringLiteral("a&b"));
    // Controls start hidden until shown; the group box below is the exception.
    EXPECT_FALSE(label.isVisible());  // controls start hidden...

    GroupBox box(&window, "Group", 0, 5, 5, 200, 100);
    EXPECT_TRUE(box.isVisible());  // ...but the group box
    EXPECT_EQ(box.kind(), WindowKind::kGroupBox);
}

TEST_F(ControlsTest, ListBoxesReportTheCurrentItem)
{
    ListBox list(&window, 0, 10, 10, 200, 150, true);
    list.show(true, false);
    EXPECT_EQ(list.currentItem(), -1);
    EXPECT_EQ(list.nextSelected(-1), -1);
    list.addItem("pear");
    list.addItem("apple");
    list.addItem("fig");
    // Items come back sorted, not in the order they were added.
    EXPECT_EQ(list.itemText(0), "apple");
    EXPECT_EQ(list.itemText(2), "pear");

    SelectionRecorder selections;
    FocusRecorder focus;
    list.addSelectionListener(&selections);
    list.addFocusListener(&focus);
    // select() tells the selection listener as a user choice would.
    list.select(1);
    EXPECT_EQ(list.currentText(), "fig");
    EXPECT_EQ(selections.indexes, std::vector<int>{1});

    auto& widget = *static_cast<QListWidget*>(list.outerHandle());
    const QPoint onFirst = widget.visualItemRect(widget.item(0)).center();
    // A single click only moves the current item and tells the focus listener. A double click on
    // the same item selects it.
    QTest::mouseClick(widget.viewport(), Qt::LeftButton, Qt::NoModifier, onFirst);
    EXPECT_EQ(focus.values, std::vector<int>{0});
    QTest::mouseDClick(widget.viewport(), Qt::LeftButton, Qt::NoModifier, onFirst);
    EXPECT_EQ(selections.indexes, (std::vector<int>{1, 0}));

    list.setFocus();
    // Down moves the current item to 1, and Return selects it.
    QTest::keyClick(&widget, Qt::Key_Down);
    EXPECT_EQ(list.currentItem(), 1);
    EXPECT_EQ(focus.values.back(), 1);  // told on the key's release
    QTest::keyClick(&widget, Qt::Key_Return);
    EXPECT_EQ(selections.indexes.back(), 1);

    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.currentItem(), -1);
}

TEST_F(ControlsTest, MultipleSelectionListsToggleSingleItems)
{
    ListBox list(&window, WindowStyle::kMultipleSelection, 10, 10, 200, 150);
    list.show(true, false);
    for (const char* name : {"a", "b", "c", "d"})
        list.addItem(name);
    auto& widget = *static_cast<QListWidget*>(list.outerHandle());
    // Row 1 is clicked twice, so it is toggled on and off again. Rows 2 and 3 stay selected, and
    // nextSelected walks them in order.
    for (int row : {1, 3, 1, 2})
        QTest::mouseClick(widget.viewport(), Qt::LeftButton, Qt::NoModifier, widget.visualItemRect(widget.item(row)).center());
    EXPECT_EQ(list.nextSelected(-1), 2);
    EXPECT_EQ(list.nextSelected(2), 3);
    EXPECT_EQ(list.nextSelected(3), -1);
}

TEST_F(ControlsTest, ScrollbarsReportToTheirParent)
{
    Scrollbar vertical(&window, 0, 380, 20, 16, 200);
    Scrollbar horizontal(&window, 0, 0, 0, 300, 16);
    EXPECT_TRUE(vertical.isVertical());
    EXPECT_FALSE(horizontal.isVertical());
    ScrollbarRecorder recorder;
    window.addScrollbarListener(&recorder);
    vertical.setValues(5, 1, 100, 10);
    EXPECT_EQ(vertical.position(), 5);
    auto& bar = *static_cast<QScrollBar*>(vertical.outerHandle());
    // With these values the maximum is 91, which is 100 - 10 + 1.
    EXPECT_EQ(bar.maximum(), 91);

    // Actions on both bars reach the parent window's listener, each with its bar's id. A drag
    // gives a track event at 40 and then a release at 40.
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar.triggerAction(QAbstractSlider::SliderPageStepSub);
    static_cast<QScrollBar*>(horizontal.outerHandle())->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar.setSliderDown(true);
    bar.setSliderPosition(40);
    bar.setSliderDown(false);
    using R = ScrollbarRecorder::Record;
    EXPECT_EQ(recorder.events, (std::vector<R>{{vertical.id(), ScrollCode::kLineDown, 0},
                                               {vertical.id(), ScrollCode::kPageUp, 0},
                                               {horizontal.id(), ScrollCode::kLineRight, 0},
                                               {vertical.id(), ScrollCode::kVerticalThumbTrack, 40},
                                               {vertical.id(), ScrollCode::kVerticalThumbReleased, 40}}));

    // Becoming taller than wide turns the bar vertical.
    horizontal.setSize(16, 300);  // turned on its side
    EXPECT_TRUE(horizontal.isVertical());
}

TEST_F(ControlsTest, AnEntryFieldOf80CharactersRefusesThe81st)
{
    EntryField field(&window, EntryFieldStyle::kBorder, 10, 10, 300, 24);
    field.show(true, false);
    EXPECT_EQ(field.textLimit(), EntryField::kDefaultLimit);
    EXPECT_EQ(field.kind(), WindowKind::kEntryField);
    EXPECT_EQ(field.edit().kind(), WindowKind::kEntryEdit);
    field.setTextLimit(80);
    field.setFocus();
    // With the limit at 80, the 81st typed key is refused.
    QTest::keyClicks(field.edit().outerHandle(), QString(81, u'x'));
    EXPECT_EQ(field.text(), std::string(80, 'x'));
}

TEST_F(ControlsTest, EntryFieldsTakeTextInTheEditorsEncoding)
{
    EntryField field(&window, 0, 10, 10, 300, 24);
    field.show(true, false);
    field.setText("caf\xE9");
    EXPECT_EQ(static_cast<QLineEdit*>(field.edit().outerHandle())->text(), QStringLiteral("caf\u00E9"));
    EXPECT_EQ(field.text(), "caf\xE9");
    field.setFocus();
    // Taking focus selects the field's whole text.
    EXPECT_TRUE(static_cast<QLineEdit*>(field.edit().outerHandle())->hasSelectedText());
    // The edit part fills the field.
    field.setSize(200, 30);
    EXPECT_EQ(field.edit().outerHandle()->geometry(), QRect(0, 0, 200, 30));
}

TEST_F(ControlsTest, EntryFieldsRefuseWhatTheirTextCannotHold)
{
    struct Case {
        const char* name;
        int style;
        QString typed;
        std::string kept;
    };
    // The cases treat the editor's encoding as Windows-1252. Characters it lacks are dropped one
    // by one as typed, and the kDigits style keeps digits only.
    const Case cases[] = {
        {"Windows-1252 letters", 0, QStringLiteral("caf\u00E9 \u20AC5"), "caf\xE9 \x80" "5"},
        {"a character Windows-1252 lacks", 0, QStringLiteral("a\u4E2Db\u0416c"), "abc"},
        {"digits only", EntryFieldStyle::kDigits, QStringLiteral("1a2-3"), "123"},
    };
    for (const Case& c : cases) {
        EntryField field(&window, c.style, 10, 10, 300, 24);
        field.show(true, false);
        field.setFocus();
        for (const QChar character : c.typed) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            // Each character is sent as its own key event, so each one is checked on its own.
            QApplication::sendEvent(field.edit().clientHandle(), &press);
        }
        EXPECT_EQ(field.text(), c.kept) << c.name;
        // Pasted text is checked the same way: all of it or nothing.
        auto& edit = *static_cast<QLineEdit*>(field.edit().outerHandle());
        edit.clear();
        edit.insert(c.typed);
        // A paste keeps the whole text only when all of it is allowed. So only the first case
        // survives pasting, and the others leave the field empty.
        EXPECT_EQ(field.text(), c.kept == fromQString(c.typed) ? c.kept : "") << c.name << " (pasted)";
    }
}

TEST(TextConversionTest, ControlTextsKeepTheirAccessKeyAndAmpersandsBothWays)
{
    struct Case {
        std::string text;
        QString label;
        std::optional<char> key;
    };
    // "~" marks the access key and a literal "&" is doubled. Only the first "~" counts, so
    // "~Jerry" stays as it is. A trailing "~" gives "&" with no key. The key is upper case, with é
    // giving É, and every label converts back to its text.
    const Case cases[] = {
        {"~Name:", QStringLiteral("&Name:"), 'N'},
        {"Save ~as", QStringLiteral("Save &as"), 'A'},
        {"R&D notes.txt", QStringLiteral("R&&D notes.txt"), std::nullopt},
        {"~Tom && ~Jerry", QStringLiteral("&Tom &&&& ~Jerry"), 'T'},
        {"ends with ~", QStringLiteral("ends with &"), std::nullopt},
        {"caf~\xE9", QStringLiteral("caf&\u00C9").toLower().replace(QStringLiteral("caf&"), QStringLiteral("caf&")), '\xC9'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toLabel(c.text), c.label) << c.text;
        EXPECT_EQ(fromLabel(toLabel(c.text)), c.text) << c.text;
        EXPECT_EQ(accessKeyOf(c.text), c.key) << c.text;
    }
}

TEST_F(ControlsTest, TextsSetLaterKeepTheirAccessKeyAndTitlesShowAsTheyStand)
{
    Button button(&window, "plain", 0, 10, 10, 80, 30);
    button.setText("~Apply");
    EXPECT_EQ(static_cast<QAbstractButton*>(button.outerHandle())->text(), QStringLiteral("&Apply"));
    GroupBox box(&window, "", 0, 5, 5, 200, 100);
    box.setText("~Options & more");
    // The group box keeps its text exactly as it was set.
    EXPECT_EQ(box.text(), "~Options & more");
    Label name(&window, "", 0, 10, 10, 100, 20);
    name.setText("Tom & Jerry.txt");
    EXPECT_EQ(static_cast<QLabel*>(name.outerHandle())->text(), QStringLiteral("Tom && Jerry.txt"));

    // Window titles are not converted, so "~" and "&" show as they stand.
    Window titled(nullptr, "~/notes & more.txt", 0, 0, 0, 100, 100);
    EXPECT_EQ(titled.outerHandle()->windowTitle(), QStringLiteral("~/notes & more.txt"));
}

TEST_F(ControlsTest, ALabelsAccessKeyReachesTheFieldAfterItOutsideDialogs)
{
    Window page(&window, "", 0, 0, 0, 400, 300);
    Label label(&page, "~Name:", 0, 10, 260, 80, 24);
    EntryField field(&page, 0, 100, 260, 200, 24);
    CheckBox check(&page, "~Wrap", 0, 10, 200, 100, 24);
    Button button(&page, "Go", 0, 10, 10, 80, 30);
    page.show(true, false);
    page.showChildren();
    button.setFocus();
    // Alt+N, the label's key, moves focus to the entry field after the label. Alt+W checks the box
    // and focuses it.
    QTest::keyClick(button.clientHandle(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), field.edit().clientHandle());
    QTest::keyClick(field.edit().clientHandle(), Qt::Key_W, Qt::AltModifier);
    EXPECT_TRUE(check.isChecked());
    EXPECT_EQ(QApplication::focusWidget(), check.clientHandle());
}

TEST_F(ControlsTest, KeysTypedIntoAnEntryFieldReachItsListenersFirst)
{
    EntryField field(&window, EntryFieldStyle::kDigits, 10, 10, 300, 24);
    field.show(true, false);
    KeyRecorder recorder;
    // A key not consumed is still typed, though the digits style drops "a". A consumed key is not
    // typed.
    recorder.result = EventResult::notConsumed;
    field.addKeyListener(&recorder);
    field.setFocus();
    QTest::keyClicks(field.edit().outerHandle(), QStringLiteral("1a2"));
    EXPECT_EQ(field.text(), "12");  // digits only
    EXPECT_EQ(recorder.keys, (std::vector<std::pair<int, int>>{{0, '1'}, {0, 'a'}, {0, '2'}}));

    recorder.result = EventResult::consumed;  // a consumed key is not typed
    QTest::keyClick(field.edit().outerHandle(), Qt::Key_3);
    EXPECT_EQ(field.text(), "12");
}

TEST_F(ControlsTest, ComboBoxSetTextSelectsTheFirstEntryWithThePrefix)
{
    SComboBox combo(&window, 0, 10, 10, 200, 150);
    combo.addItem("alpha");
    combo.addItem("Beta one");
    combo.addItem("beta two");
    SelectionRecorder selections;
    combo.addSelectionListener(&selections);
    // The prefix is matched without case, so "BETA" selects "Beta one", the first match, and tells
    // the listener. No match leaves the selection and tells no one.
    combo.setText("BETA");
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(selections.indexes, std::vector<int>{1});
    EXPECT_EQ(combo.text(), "BETA");  // the edit text is what was given
    combo.setText("gamma");
    EXPECT_EQ(selections.indexes.size(), 1u);
    EXPECT_EQ(combo.text(), "gamma");
}

TEST_F(ControlsTest, ListOnlyComboBoxesAnswerTheChosenEntry)
{
    SComboBox combo(&window, ComboBoxStyle::kListOnly, 10, 10, 200, 150);
    combo.addItem("one");
    combo.addItem("two");
    combo.select(1);
    EXPECT_EQ(combo.text(), "two");
    SelectionRecorder selections;
    combo.addSelectionListener(&selections);
    auto& box = *static_cast<QComboBox*>(combo.outerHandle());
    // Emitting activated stands in for a choice in the drop-down list.
    emit box.activated(0);  // what choosing in the list does
    EXPECT_EQ(selections.indexes, std::vector<int>{0});
    combo.clear();
    EXPECT_EQ(combo.count(), 0);
}

TEST_F(ControlsTest, AComboBoxStandsWithItsEditPartAtTheTopOfItsArea)
{
    SComboBox combo(&window, 0, 10, 20, 200, 150);
    const QRect geometry = combo.outerHandle()->geometry();
    // y counts up from the parent's bottom edge, so the Qt top is 300 - 20 - 150 = 130. The Qt
    // widget is only the edit part's height, while height() still reports the whole area.
    EXPECT_EQ(geometry.top(), 300 - 20 - 150);
    EXPECT_EQ(geometry.height(), combo.editHeight());
    EXPECT_EQ(combo.height(), 150);
    combo.setPosition(10, 40);
    EXPECT_EQ(combo.outerHandle()->geometry().top(), 300 - 40 - 150);
    combo.setSize(250, 100);
    EXPECT_EQ(combo.outerHandle()->geometry(), QRect(10, 300 - 40 - 100, 250, combo.editHeight()));
}

TEST_F(ControlsTest, KeysTypedIntoAComboBoxReachItsListeners)
{
    SComboBox combo(&window, 0, 10, 10, 200, 150);
    combo.show(true, false);
    combo.setTextLimit(5);
    KeyRecorder recorder;
    recorder.result = EventResult::notConsumed;
    combo.addKeyListener(&recorder);
    combo.setFocus();
    // All 7 letters reach the listener though only 5 fit, so Return and Tab are keys 7 and 8 of 9.
    QTest::keyClicks(combo.outerHandle(), QStringLiteral("abcdefg"));
    QTest::keyClick(combo.outerHandle(), Qt::Key_Return);
    QTest::keyClick(combo.outerHandle(), Qt::Key_Tab);
    EXPECT_EQ(combo.text(), "abcde");
    ASSERT_EQ(recorder.keys.size(), 9u);
    EXPECT_EQ(recorder.keys[7], std::make_pair(0, KeyCode::kReturn));
    EXPECT_EQ(recorder.keys[8], std::make_pair(0, KeyCode::kTab));
}

TEST_F(ControlsTest, AColourGridOf4By2)
{
    // A 4 by 2 grid of cells, 20 pixels each. Cell index runs row by row, so index = row * 4 +
    // column.
    ValueSet grid(&window, 0, 10, 10, 87, 47, 4, 2);  // cells of 20 x 20
    grid.show(true, false);
    SelectionRecorder selections;
    grid.addSelectionListener(&selections);
    for (int index = 0; index < 8; ++index)
        grid.setValue(index, 0x010101 * index * 30);

    // The second row, first column: cell 4. Rows count from the top.
    QTest::mouseClick(grid.clientHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 30));
    // The click at (5, 30) falls in the second row and first column, which is cell 4.
    EXPECT_EQ(grid.selectedIndex(), 4);
    EXPECT_EQ(grid.selectedCell(), (Point{0, 1}));
    EXPECT_TRUE(grid.hasFocus());

    grid.select(3);
    // Index 3 is the last column, so Right stays at 3, and the second Down stays at 7. Each key
    // still tells the listener, giving 3, 3 and 7, 7.
    QTest::keyClick(grid.clientHandle(), Qt::Key_Right);  // already in the last column
    EXPECT_EQ(grid.selectedIndex(), 3);
    QTest::keyClick(grid.clientHandle(), Qt::Key_Down);
    QTest::keyClick(grid.clientHandle(), Qt::Key_Down);
    EXPECT_EQ(grid.selectedIndex(), 7);
    QTest::keyClick(grid.clientHandle(), Qt::Key_Left);
    EXPECT_EQ(grid.selectedIndex(), 6);
    EXPECT_EQ(selections.indexes, (std::vector<int>{4, 3, 3, 7, 7, 6}));

    // Cell 6 (third column, second row) shows its colour, framed.
    pump(20);
    const QImage image = test::grab(grid);
    // x = 3 + 2 * 20 + 10 = 53 is the middle of the third column. The colour 0x010101 * 180 is
    // 0xB4 in each channel.
    EXPECT_EQ(test::pixelAt(image, 3 + 2 * 20 + 10, 3 + 10), 0x010101 * 6 * 30);
}

TEST_F(ControlsTest, TooltipsSizeThemselvesToTheirText)
{
    Window owner(&window, "", 0, 50, 50, 100, 100);
    owner.show(true, false);
    PopupWindow tip(owner, "A tip", 10, 20, false);
    Graphics& metrics = tip.surface();
    // The tooltip is its text's width plus 10 and the font's height plus 6.
    EXPECT_EQ(tip.width(), metrics.textWidth("A tip") + 10);
    EXPECT_EQ(tip.height(), metrics.fontHeight() + 6);
    // (10, 20) in the owner is mapped to desktop coordinates for the tip's position.
    const Point corner = owner.mapPoint({10, 20}, Desktop::instance());
    EXPECT_EQ(tip.getX(), corner.x);
    EXPECT_EQ(tip.getY(), corner.y);
    tip.show(true, false);
    // Showing a tooltip does not activate it.
    EXPECT_FALSE(tip.outerHandle()->isActiveWindow());
}

}  // namespace
}  // namespace zav
