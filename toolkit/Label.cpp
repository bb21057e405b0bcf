/*
 * Builds the Qt widgets behind Label and GroupBox. Each constructor creates its widget and hands
 * it to Window. setText and text go back to that widget, converting between the editor's label
 * text, with its '~' access keys, and Qt's. Both widgets let mouse events through to what lies
 * beneath them.
 */
#include "toolkit/Label.h"

#include "toolkit/TextConversion.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QStyle>

namespace zav {

namespace {

// A label that underlines its access key although no buddy is set: the dialog
// framework, not Qt, handles the access keys.
class MnemonicLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Drawing with Qt::TextShowMnemonic underlines the access key even though the QLabel has no
    // buddy. Word wrap lets long text run over several lines.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()) | Qt::TextShowMnemonic | Qt::TextWordWrap,
                              palette(), isEnabled(), text(), foregroundRole());
    }
};

QString labelText(std::string_view text, int style)
{
    // With kNoAccessKey a '~' stays as written; otherwise the text is converted with its access
    // key mark.
    return (style & LabelStyle::kNoAccessKey) ? toPlainLabel(text) : toLabel(text);
}

QLabel* makeLabel(std::string_view text, int style, QWidget* parent)
{
    auto* label = new MnemonicLabel(labelText(text, style), parent);
    Qt::Alignment alignment = Qt::AlignLeft;
    // Centred wins over right when both style bits are set. Vertical centring is always added.
    if (style & LabelStyle::kCentred)
        alignment = Qt::AlignHCenter;
    else if (style & LabelStyle::kRight)
        alignment = Qt::AlignRight;
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QGroupBox* makeGroupBox(std::string_view text, QWidget* parent)
{
    auto* box = new QGroupBox(toLabel(text), parent);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

}  // namespace

Label::Label(AWindow* parent, std::string_view text, int style, int x, int y, int width, int height)
    : Window(parent, makeLabel(text, style, nativeParent(parent)), WindowKind::kLabel, style, x, y, width, height)
{
}

void Label::setText(std::string_view text)
{
    // The style given at construction decides again how the new text treats '~'.
    static_cast<QLabel*>(outerHandle())->setText(labelText(text, style()));
}

std::string Label::text() const
{
    return fromLabel(static_cast<QLabel*>(outerHandle())->text());
}

GroupBox::GroupBox(AWindow* parent, std::string_view text, int style, int x, int y, int width, int height)
    : Window(parent, makeGroupBox(text, nativeParent(parent)), WindowKind::kGroupBox, style, x, y, width, height)
{
    // Drawn behind the controls it frames, whenever they were made.
    outerHandle()->lower();
    // Shown here, so the frame is visible before or after the controls it surrounds are made.
    outerHandle()->show();
}

void GroupBox::setText(std::string_view text)
{
    static_cast<QGroupBox*>(outerHandle())->setTitle(toLabel(text));
}

std::string GroupBox::text() const
{
    return fromLabel(static_cast<QGroupBox*>(outerHandle())->title());
}

}  // namespace zav
