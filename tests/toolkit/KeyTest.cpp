/*
 * Checks that key presses on a window's client widget reach its key listeners as pairs of toolkit
 * modifier flags and key or character codes. Most tests build Qt key events by hand and deliver
 * them with sendEvent, so each press is recorded before the next line runs. A table covers
 * ordinary letters, named keys, characters outside ASCII and presses that must yield nothing.
 * Other tests cover a key that Qt first offers as a shortcut, input-method commit strings, and how
 * an enclosing dialog is offered keys before the control, including windows flagged to skip or
 * pass through that step.
 */
#include "tests/toolkit/Recorders.h"
#include "tests/toolkit/ToolkitEnvironment.h"
#include "toolkit/KeyTranslation.h"
#include "toolkit/Window.h"

#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace zav {
namespace {

using test::KeyRecorder;
using test::pump;
using Keys = std::vector<std::pair<int, int>>;

// Short names so an expected pair can state combined modifiers as a mask, e.g. kCtrl | kShift for
// Ctrl+Shift+F.
constexpr int kCtrl = Modifier::kControl;
constexpr int kAlt = Modifier::kAlt;
constexpr int kShift = Modifier::kShift;

// Sends only a KeyPress with no release; the text argument stands for the character Qt would
// attach, so cases can check translation both with and without it.
void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &event);
}

// One table row; expected is the whole list of (modifiers, code) pairs the listener must see,
// empty when the press must produce nothing.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    Keys expected;
};

TEST(KeyTest, QtKeysBecomeTheEditorsKeyCodes)
{
    // The rows show that Ctrl letters come out as uppercase key codes whatever the text ("\x03" or
    // empty both give 67), Ctrl+Alt drops Alt, Alt alone keeps a lowercase character, and Escape
    // arrives twice, as key and as character 27. Characters go through Windows-1252: U+00E9 stays
    // 0xE9, U+20AC becomes 0x80, and U+4E2D, absent there, gives nothing, as do a lone Shift and
    // F13.
    const KeyCase cases[] = {
        {"a", Qt::Key_A, Qt::NoModifier, "a", {{0, 'a'}}},
        {"Shift+A", Qt::Key_A, Qt::ShiftModifier, "A", {{kShift, 'A'}}},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "\x03", {{kCtrl, 67}}},
        {"Ctrl+c without text", Qt::Key_C, Qt::ControlModifier, "", {{kCtrl, 67}}},
        {"Ctrl+Shift+F", Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, "\x06", {{kCtrl | kShift, 'F'}}},
        {"Ctrl+Alt+K (Alt dropped)", Qt::Key_K, Qt::ControlModifier | Qt::AltModifier, "", {{kCtrl, 'K'}}},
        {"Alt+x", Qt::Key_X, Qt::AltModifier, "x", {{kAlt, 'x'}}},
        {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, "", {{kCtrl, '1'}}},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", {{0, KeyCode::kTab}}},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "", {{kShift, KeyCode::kTab}}},
        {"Return", Qt::Key_Return, Qt::NoModifier, "\r", {{0, KeyCode::kReturn}}},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", {{0, KeyCode::kReturn}}},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, "", {{kCtrl, KeyCode::kReturn}}},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", {{0, KeyCode::kBackspace}}},
        {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier, "", {{kCtrl, KeyCode::kBackspace}}},
        {"Space", Qt::Key_Space, Qt::NoModifier, " ", {{0, KeyCode::kSpace}}},
        {"Escape: key and character", Qt::Key_Escape, Qt::NoModifier, "\x1b", {{0, KeyCode::kEscape}, {0, 27}}},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, "\x7f", {{0, KeyCode::kDelete}}},
        {"Insert", Qt::Key_Insert, Qt::NoModifier, "", {{0, KeyCode::kInsert}}},
        {"Shift+Home", Qt::Key_Home, Qt::ShiftModifier, "", {{kShift, KeyCode::kHome}}},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, "", {{kCtrl, KeyCode::kEnd}}},
        {"PageDown", Qt::Key_PageDown, Qt::NoModifier, "", {{0, KeyCode::kPageDown}}},
        {"Left", Qt::Key_Left, Qt::NoModifier, "", {{0, KeyCode::kLeft}}},
        {"F1", Qt::Key_F1, Qt::NoModifier, "", {{0, KeyCode::kF1}}},
        {"Alt+F12", Qt::Key_F12, Qt::AltModifier, "", {{kAlt, KeyCode::kF12}}},
        {"e acute", Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)), {{0, 0xE9}}},
        {"euro sign", Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x20AC)), {{0, 0x80}}},
        {"a character Windows-1252 lacks", Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x4E2D)), {}},
        {"Shift alone", Qt::Key_Shift, Qt::ShiftModifier, "", {}},
        {"F13", Qt::Key_F13, Qt::NoModifier, "", {}},
    };
    // The window is never shown; sendEvent delivers to the client widget anyway.
    Window window(nullptr, "", 0, 0, 0, 100, 100);
    KeyRecorder recorder;
    window.addKeyListener(&recorder);
    for (const KeyCase& c : cases) {
        // Cleared per row so each expectation sees only that row's press.
        recorder.keys.clear();
        press(window.clientHandle(), c.key, c.modifiers, c.text);
        // The row's name is streamed so a failure names the case.
        EXPECT_EQ(recorder.keys, c.expected) << c.name;
    }
}

TEST(KeyTest, AKeyIsHandledOnceWhenQtFirstAsksAboutShortcuts)
{
    Window window(nullptr, "", 0, 0, 0, 100, 100);
    KeyRecorder recorder;
    window.addKeyListener(&recorder);
    // This test needs an active, focused window because QTest::keyClick goes through the path
    // where Qt asks about shortcuts before the KeyPress.
    window.show(true, true);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.outerHandle()));
    window.setFocus();
    pump();
    QTest::keyClick(window.clientHandle(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(window.clientHandle(), Qt::Key_X);
    // One entry per press proves the shortcut query is not counted as a second key.
    EXPECT_EQ(recorder.keys, (Keys{{kCtrl, 'C'}, {0, 'x'}}));
}

TEST(KeyTest, KeysComposedByAnInputMethodArriveAsCharacters)
{
    Window window(nullptr, "", 0, 0, 0, 100, 100);
    KeyRecorder recorder;
    window.addKeyListener(&recorder);
    QInputMethodEvent event;
    event.setCommitString(QStringLiteral("\u00E9 \u4E2D"));
    QApplication::sendEvent(window.clientHandle(), &event);
    // The commit string is split into characters: é arrives as 0xE9, the space as KeyCode::kSpace
    // rather than 32, and U+4E2D is dropped for lack of a single-byte code.
    EXPECT_EQ(recorder.keys, (Keys{{0, 0xE9}, {0, KeyCode::kSpace}}));
}

// A stand-in for the dialog framework: it takes Escape (key and character) and the
// arrows, and writes down what it was offered.
class NavigatingDialog : public Window {
public:
    // Marking the kind as a dialog is what lets child windows find it as their enclosing dialog.
    NavigatingDialog() : Window(nullptr, "", 0, 0, 0, 300, 300) { setKind(WindowKind::kDialog); }

    Keys offered;
    std::vector<int> accessKeys;

    // Returning true takes the key so the control's listeners never see it; only Escape and Up are
    // taken here.
    bool navigationKeyDown(Window&, int modifiers, int key) override
    {
        offered.emplace_back(modifiers, key);
        return key == KeyCode::kEscape || key == KeyCode::kUp;
    }
    // Takes only character 27, the second half of an Escape press.
    bool navigationCharacter(Window&, int modifiers, int character) override
    {
        offered.emplace_back(modifiers, character);
        return character == 27;
    }
    // Records every character offered but claims it only when Alt is held, so 'p' later falls
    // through to the control.
    bool accessKey(Window&, int modifiers, int character) override
    {
        accessKeys.push_back(character);
        return (modifiers & Modifier::kAlt) != 0;
    }
};

TEST(KeyTest, TheEnclosingDialogSeesKeysFirst)
{
    NavigatingDialog dialog;
    Window control(&dialog, "", 0, 0, 0, 50, 20);
    KeyRecorder recorder;
    control.addKeyListener(&recorder);

    press(control.clientHandle(), Qt::Key_Escape, Qt::NoModifier, "\x1b");
    press(control.clientHandle(), Qt::Key_Up, Qt::NoModifier, "");
    press(control.clientHandle(), Qt::Key_Down, Qt::NoModifier, "");
    press(control.clientHandle(), Qt::Key_O, Qt::AltModifier, "o");
    press(control.clientHandle(), Qt::Key_P, Qt::NoModifier, "p");
    // Each press is offered once; Escape appears only as a key because taking the key stops its
    // character from being offered, and Alt+o is offered with kAlt as the character 'o'.
    EXPECT_EQ(dialog.offered, (Keys{{0, KeyCode::kEscape}, {0, KeyCode::kUp}, {0, KeyCode::kDown}, {kAlt, 'o'}, {0, 'p'}}));
    EXPECT_EQ(dialog.accessKeys, (std::vector<int>{'o', 'p'}));
    // Escape and Up are taken by navigation and Alt+o by the access key, leaving only Down and p
    // for the control.
    EXPECT_EQ(recorder.keys, (Keys{{0, KeyCode::kDown}, {0, 'p'}}));
}

TEST(KeyTest, ArrowsCanBypassTheDialogAndNavigationCanBeFoundFurtherUp)
{
    NavigatingDialog dialog;
    // The flag lets the search for a dialog pass a window that is not directly in it; edit and
    // field both carry it, while unflagged lacks it and so finds none.
    Window field(&dialog, "", WindowStyle::kNavigationFurtherUp, 0, 0, 100, 20);
    Window edit(&field, "", WindowStyle::kArrowsBypassNavigation | WindowStyle::kNavigationFurtherUp, 0, 0, 100, 20);
    Window unflagged(&field, "", 0, 0, 0, 100, 20);
    KeyRecorder recorder;
    edit.addKeyListener(&recorder);
    EXPECT_EQ(edit.enclosingDialog(), &dialog);
    EXPECT_EQ(unflagged.enclosingDialog(), nullptr);

    // Up reaches the recorder because of kArrowsBypassNavigation, while Escape is still taken by
    // the dialog.
    press(edit.clientHandle(), Qt::Key_Up, Qt::NoModifier, "");
    press(edit.clientHandle(), Qt::Key_Escape, Qt::NoModifier, "\x1b");
    EXPECT_EQ(recorder.keys, (Keys{{0, KeyCode::kUp}}));
    // Access keys are only for windows that sit directly in the dialog.
    press(edit.clientHandle(), Qt::Key_O, Qt::AltModifier, "o");
    EXPECT_TRUE(dialog.accessKeys.empty());
}

}  // namespace
}  // namespace zav
