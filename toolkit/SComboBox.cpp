/*
 * Wraps a Qt combo box as a native control window whose stored height covers both the edit part
 * and the dropped list. placeCombo turns that stored height into a widget only as tall as the edit
 * part plus a limit on visible rows, and the constructor, setPosition and setSize all go through
 * it. A choice in the list is sent back to the combo box itself as a focus event, and focusEvent
 * turns it into a selection notification; setText also notifies, while select does not.
 */
#include "toolkit/SComboBox.h"

#include "toolkit/Graphics.h"
#include "toolkit/TextConversion.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace zav {

namespace {

// Editable unless the list-only style bit is set, so a list-only box has no line edit and
// setTextLimit does nothing for it.
QComboBox* makeCombo(int style, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(!(style & ComboBoxStyle::kListOnly));
    // Whoever uses the combo box decides what goes into its list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

}  // namespace

SComboBox::SComboBox(AWindow* parent, int style, int x, int y, int width, int height)
    : Window(parent, makeCombo(style, nativeParent(parent)), WindowKind::kComboBox, style, x, y, width, height)
{
    // The base constructor placed the widget at the full height; this shrinks it to the edit part
    // and turns the rest into visible rows.
    placeCombo();
    QComboBox& box = combo();
    // A choice in the list, by mouse or keys.
    QObject::connect(&box, qOverload<int>(&QComboBox::activated), &box, [this](int index) { fireFocus(index); });
    addFocusListener(this);
}

QComboBox& SComboBox::combo() const
{
    return *static_cast<QComboBox*>(outerHandle());
}

void SComboBox::placeCombo()
{
    QComboBox& box = combo();
    const int edit = editHeight();
    // The top edge is computed from the whole height, so the edit part sits at the top of the
    // whole area: in a parent 600 high, y 100 and height 200 put the widget's top at 300.
    box.setGeometry(x_, parentClientHeight() - y_ - height_, width_, edit);
    // Rows that fit below the edit part: height 200, edit 24 and rows of 20 give 176 / 20 = 8
    // visible items; both the row height and the result are kept at least 1, so the division never
    // divides by zero.
    const int itemHeight = std::max(1, box.view() ? box.view()->sizeHintForRow(0) : edit);
    box.setMaxVisibleItems(std::max(1, (height_ - edit) / std::max(itemHeight, 1)));
}

int SComboBox::editHeight() const
{
    return combo().sizeHint().height();
}

int SComboBox::addItem(std::string_view text)
{
    QComboBox& box = combo();
    box.addItem(toQString(text));
    // The entry is appended last, so its index is count - 1.
    return box.count() - 1;
}

void SComboBox::insertItem(int index, std::string_view text)
{
    combo().insertItem(index, toQString(text));
}

void SComboBox::removeItem(int index)
{
    combo().removeItem(index);
}

int SComboBox::count() const
{
    return combo().count();
}

std::string SComboBox::itemText(int index) const
{
    return fromQString(combo().itemText(index));
}

void SComboBox::select(int index)
{
    combo().setCurrentIndex(index);
}

int SComboBox::currentIndex() const
{
    return combo().currentIndex();
}

void SComboBox::setText(std::string_view text)
{
    QComboBox& box = combo();
    const QString wanted = toQString(text);
    // With entries "Arial" and "Courier", the text "cou" selects 1; no match leaves the selection
    // as it was.
    for (int index = 0; index < box.count(); ++index) {
        if (box.itemText(index).startsWith(wanted, Qt::CaseInsensitive)) {
            box.setCurrentIndex(index);
            fireSelection(index);
            break;
        }
    }
    // In a list-only box the text only picks an entry.
    if (box.isEditable())
        box.setEditText(wanted);
}

std::string SComboBox::text() const
{
    const QComboBox& box = combo();
    return fromQString(box.isEditable() ? box.currentText() : box.itemText(box.currentIndex()));
}

void SComboBox::setTextLimit(int characters)
{
    if (QLineEdit* edit = combo().lineEdit())
        edit->setMaxLength(characters);
}

void SComboBox::clear()
{
    combo().setCurrentIndex(0);
    combo().clear();
}

void SComboBox::setPosition(int x, int y)
{
    x_ = x;
    y_ = y;
    // This goes through placeCombo rather than Window::place, which would give the widget the
    // whole height.
    placeCombo();
    moved();
}

void SComboBox::setSize(int width, int height)
{
    const int oldWidth = width_;
    const int oldHeight = height_;
    width_ = width;
    height_ = height;
    // Moving and resizing keep what is selected in the edit part.
    QLineEdit* edit = combo().lineEdit();
    const int start = edit ? edit->selectionStart() : -1;
    const int length = edit ? edit->selectionLength() : 0;
    placeCombo();
    if (edit && start >= 0)
        edit->setSelection(start, length);
    // The surface keeps the full height, not the edit part's.
    surface().setSize(width, height);
    sizeChanged(oldWidth, oldHeight);
}

void SComboBox::focusEvent(const FocusEvent& event)
{
    // Only events this combo box fired on itself from the list count; a negative index is ignored.
    if (event.source == this && event.value >= 0)
        fireSelection(event.value);
}

}  // namespace zav
