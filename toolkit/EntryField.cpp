/*
 * Builds a one-line entry field out of two windows: the EntryField itself, painted in the button
 * face colour, and an inner Edit window wrapping a QLineEdit made on the field's client widget, at
 * the field's full size. The field's focus is sent on to the edit with all its text selected, both
 * through the focus proxy and in setFocus and focusChanged. Size, enabled state and key listeners
 * are passed on to the edit as well. Text goes through the QLineEdit, converted from and to editor
 * bytes, and a validator refuses input the editor's encoding cannot hold.
 */
#include "toolkit/EntryField.h"

#include "toolkit/Graphics.h"
#include "toolkit/Palette.h"
#include "toolkit/TextConversion.h"
#include "toolkit/WindowRegistry.h"

#include "platform/Cp1252.h"

#include <QLineEdit>
#include <QValidator>

namespace zav {

namespace {

// Refuses, as they are typed or pasted, characters the editor's encoding cannot
// hold (they would come back as '?'), and with the digits style anything but
// digits: nothing typed is lost unseen.
class EncodingValidator : public QValidator {
public:
    EncodingValidator(bool digitsOnly, QObject* parent) : QValidator(parent), digitsOnly_(digitsOnly) {}

    State validate(QString& input, int&) const override
    {
        // toUcs4 joins surrogate pairs, so each character is checked as one code point.
        for (const char32_t codePoint : input.toUcs4()) {
            // Invalid rejects the whole change, so a paste holding a single unmappable character
            // is refused entirely.
            if (!platform::unicodeToCp1252(codePoint))
                return Invalid;
            if (digitsOnly_ && (codePoint < U'0' || codePoint > U'9'))
                return Invalid;
        }
        // Never Intermediate: input is either taken whole or refused.
        return Acceptable;
    }

private:
    bool digitsOnly_;
};

}  // namespace

// The native edit field inside an EntryField.
class EntryField::Edit : public Window {
public:
    // The edit fills the field from (0, 0); its style flags keep the arrow keys in the edit and
    // look for navigation further up.
    Edit(EntryField& field, int style)
        : Window(&field, makeLineEdit(field, style), WindowKind::kEntryEdit,
                 WindowStyle::kArrowsBypassNavigation | WindowStyle::kNavigationFurtherUp, 0, 0, field.width_,
                 field.height_)
    {
        outerHandle()->show();
    }

    QLineEdit& lineEdit() const { return *static_cast<QLineEdit*>(outerHandle()); }

private:
    static QLineEdit* makeLineEdit(EntryField& field, int style)
    {
        auto* edit = new QLineEdit(field.clientHandle());
        // The limit starts at kDefaultLimit, 32 characters.
        edit->setMaxLength(kDefaultLimit);
        // The platform's own sunken frame is the field's border.
        edit->setFrame((style & EntryFieldStyle::kBorder) != 0);
        // The validator is a child of the edit and goes when the edit does.
        edit->setValidator(new EncodingValidator((style & EntryFieldStyle::kDigits) != 0, edit));
        return edit;
    }
};

EntryField::EntryField(AWindow* parent, int style, int x, int y, int width, int height)
    : Window(parent, "", style, x, y, width, height)
{
    setKind(WindowKind::kEntryField);
    edit_ = std::make_unique<Edit>(*this, style);
    // Focus given to the field's own widget goes on to the native edit.
    clientHandle()->setFocusProxy(edit_->outerHandle());
}

EntryField::~EntryField() = default;

Window& EntryField::edit() const
{
    return *edit_;
}

QLineEdit& EntryField::lineEdit() const
{
    return edit_->lineEdit();
}

void EntryField::setText(std::string_view text)
{
    lineEdit().setText(toQString(text));
    // Selecting everything only under focus matches what setFocus and focusChanged do.
    if (lineEdit().hasFocus())
        lineEdit().selectAll();
}

std::string EntryField::text() const
{
    // The text is cut at the current limit before it is converted to bytes.
    return fromQString(lineEdit().text().left(lineEdit().maxLength()));
}

void EntryField::setTextLimit(int characters)
{
    // A QLineEdit cuts its current text when the new limit is shorter than it.
    lineEdit().setMaxLength(characters);
}

int EntryField::textLimit() const
{
    return lineEdit().maxLength();
}

void EntryField::selectAll()
{
    lineEdit().selectAll();
}

void EntryField::setFocus()
{
    WindowRegistry::carry(
        *this,
        [](Window& window) {
            // The callback gets the field back as a Window and casts it to reach the edit part.
            auto& field = static_cast<EntryField&>(window);
            field.edit_->setFocus();
            field.selectAll();
        },
        true);
}

bool EntryField::focusChanged(bool gained)
{
    if (gained) {
        edit_->setFocus();
        // Gaining the focus gives it to the edit with all text selected, the same as setFocus.
        selectAll();
    }
    return false;
}

void EntryField::setEnabled(bool enabled)
{
    Window::setEnabled(enabled);
    // The edit is its own window, so it has to be disabled alongside the field.
    edit_->setEnabled(enabled);
}

void EntryField::sizeChanged(int, int)
{
    // Keeps the edit filling the whole field.
    edit_->setSize(width(), height());
}

void EntryField::paint(const Rect& area, Graphics& surface)
{
    surface.setBackground(Palette::buttonFace());
    surface.fillRect(area.x, area.y, area.width, area.height);
}

void EntryField::addKeyListener(AKeyListener* listener)
{
    // Keys are typed into the edit, so the listeners are attached there.
    edit_->addKeyListener(listener);
}

}  // namespace zav
