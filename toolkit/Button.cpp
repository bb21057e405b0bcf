/*
 * Wraps the platform's push buttons, check boxes and radio buttons as toolkit windows. Each public
 * constructor makes its native widget under the parent's native widget and hands it to the
 * protected Button constructor, which makes it the window's outer handle and connects its clicked
 * signal to fireButton with the button's id. button() casts the outer handle back, so text, press
 * and checked state go straight to the native widget. A radio button also joins a QButtonGroup
 * that its parent widget holds as a dynamic property.
 */
#include "toolkit/Button.h"

#include "toolkit/TextConversion.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVariant>

namespace zav {

namespace {

QPushButton* makePushButton(std::string_view text, int style, QWidget* qtParent)
{
    auto* button = new QPushButton(toLabel(text), qtParent);
    // Only a button made with ButtonStyle::kDefault is marked as the dialog's default button.
    button->setDefault((style & ButtonStyle::kDefault) != 0);
    // Return is the dialog's business, not the button's.
    button->setAutoDefault(false);
    return button;
}

// The group a new radio button of this parent joins: the parent's current one, or
// a new one when asked for or when there is none.
QButtonGroup* radioGroup(QWidget* parent, bool startNew)
{
    // The parent widget's dynamic property that holds the group new radio buttons join.
    static constexpr char kProperty[] = "zavRadioGroup";
    auto* current = parent ? qvariant_cast<QButtonGroup*>(parent->property(kProperty)) : nullptr;
    if (current && !startNew)
        return current;
    // The group is a child of the parent widget, so it goes when that widget does.
    auto* group = new QButtonGroup(parent);
    // Storing the group makes it the one later radio buttons of this parent join, until a kGroup
    // button replaces it.
    if (parent)
        parent->setProperty(kProperty, QVariant::fromValue(group));
    return group;
}

}  // namespace

Button::Button(AWindow* parent, std::string_view text, int style, int x, int y, int width, int height)
    : Button(parent, makePushButton(text, style, nativeParent(parent)), WindowKind::kButton, style, x, y, width,
             height)
{
}

Button::Button(AWindow* parent, QAbstractButton* button, int kind, int style, int x, int y, int width, int height)
    : Window(parent, button, kind, style, x, y, width, height)
{
    // The button is the connection's context, so the connection ends when the widget is destroyed.
    QObject::connect(button, &QAbstractButton::clicked, button, [this] { fireButton(this, id()); });
}

QAbstractButton& Button::button() const
{
    // Holds because the widget passed to the protected constructor, always a QAbstractButton,
    // becomes the outer handle.
    return *static_cast<QAbstractButton*>(outerHandle());
}

void Button::press()
{
    // click() emits clicked (and toggles a check box), so listeners hear it as they would a user's
    // click.
    button().click();
}

void Button::setText(std::string_view text)
{
    button().setText(toLabel(text));
}

std::string Button::text() const
{
    return fromLabel(button().text());
}

CheckBox::CheckBox(AWindow* parent, std::string_view text, int style, int x, int y, int width, int height)
    : Button(parent, new QCheckBox(toLabel(text), nativeParent(parent)), WindowKind::kCheckBox, style, x, y, width,
             height)
{
}

bool CheckBox::isChecked() const
{
    return button().isChecked();
}

void CheckBox::setChecked(bool checked)
{
    button().setChecked(checked);
}

RadioButton::RadioButton(AWindow* parent, std::string_view text, int style, int x, int y, int width, int height)
    : Button(parent, new QRadioButton(toLabel(text), nativeParent(parent)), WindowKind::kRadioButton, style, x, y,
             width, height)
{
    // Example: buttons A and B made without kGroup share one group, and C made with kGroup starts
    // a new one that D then joins. A and B stay exclusive among themselves, apart from C and D.
    radioGroup(nativeParent(parent), (style & WindowStyle::kGroup) != 0)->addButton(&button());
}

bool RadioButton::isChecked() const
{
    return button().isChecked();
}

void RadioButton::setChecked(bool checked)
{
    button().setChecked(checked);
}

}  // namespace zav
