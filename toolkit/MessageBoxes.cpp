/*
 * Maps the editor's message box types onto QMessageBox. styleOf turns a named type into an icon
 * and a set of buttons, falling back on rawStyle for raw style words. showMessageBox runs the box
 * modally, and answerOf turns the button pressed back into the editor's answer numbers.
 */
#include "toolkit/MessageBoxes.h"

#include "base/UserInterface.h"
#include "toolkit/TextConversion.h"
#include "toolkit/Window.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace zav {

namespace {

// The defaults, no icon and OK alone, stand for any bits rawStyle does not recognise.
struct Style {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

// Raw style words: buttons in the low four bits, the icon in the next four.
Style rawStyle(int type)
{
    Style style;
    // Example: type 0x34 gives Yes and No (low bits 4) with a warning icon (0x30).
    switch (type & 0xF) {
    case 1: style.buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case 2: style.buttons = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
    case 3: style.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case 4: style.buttons = QMessageBox::Yes | QMessageBox::No; break;
    case 5: style.buttons = QMessageBox::Retry | QMessageBox::Cancel; break;
    default: style.buttons = QMessageBox::Ok; break;
    }
    switch (type & 0xF0) {
    case 0x10: style.icon = QMessageBox::Critical; break;
    case 0x20: style.icon = QMessageBox::Question; break;
    case 0x30: style.icon = QMessageBox::Warning; break;
    case 0x40: style.icon = QMessageBox::Information; break;
    default: break;
    }
    return style;
}

Style styleOf(int type)
{
    // Named types are matched first, so a raw word equal to one of their values gets the named
    // style.
    switch (type) {
    case MessageBox::kWarning:
    case MessageBox::kWarningOk: return {QMessageBox::Warning, QMessageBox::Ok};
    case MessageBox::kInformation: return {QMessageBox::Information, QMessageBox::Ok};
    case MessageBox::kQuestion: return {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel};
    case MessageBox::kWarningYesNoCancel: return {QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel};
    case MessageBox::kWarningYesNo: return {QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No};
    default: return rawStyle(type);
    }
}

int answerOf(int button)
{
    switch (button) {
    case QMessageBox::Ok: return MessageBox::kAnswerOk;
    case QMessageBox::Cancel: return MessageBox::kAnswerCancel;
    case QMessageBox::Yes: return MessageBox::kAnswerYes;
    case QMessageBox::No: return MessageBox::kAnswerNo;
    // Abort, Retry, Ignore and any other button all answer kAnswerOther, so a caller cannot tell
    // them apart.
    default: return MessageBox::kAnswerOther;
    }
}

}  // namespace

int showMessageBox(const Window* owner, std::string_view title, std::string_view text, int type)
{
    // The box's parent is the top-level window holding the owner's widget. With no owner or no
    // widget it is the active window, which Qt may report as none.
    QWidget* parent = owner && owner->outerHandle() ? owner->outerHandle()->window() : QApplication::activeWindow();
    const Style style = styleOf(type);
    QMessageBox box(style.icon, toQString(title), toQString(text), style.buttons, parent);
    // Closing the box with Escape or its close button answers cancel (or no, or OK
    // when that is the only choice), as the buttons offered allow.
    if (style.buttons & QMessageBox::Cancel)
        box.setEscapeButton(QMessageBox::Cancel);
    else if (style.buttons & QMessageBox::No)
        box.setEscapeButton(QMessageBox::No);
    // exec blocks in a nested event loop until a button or Escape ends it, and answers that
    // standard button's value.
    return answerOf(box.exec());
}

}  // namespace zav
