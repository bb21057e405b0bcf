/*
 * Finds the control whose access key matches a character and clicks or focuses it.
 * triggerAccessKey rejects characters outside 33..255, upper-cases the rest and hands them to
 * trigger. trigger scans one window's direct children in creation order and only then descends
 * into each visible, non-top-level child, so a match among direct children wins over a deeper one.
 * A button, check box or radio button that matches is pressed and focused; a matching label or
 * group box passes the key to the next shown sibling after it.
 */
#include "toolkit/AccessKeys.h"

#include "toolkit/Button.h"
#include "toolkit/Label.h"
#include "toolkit/TextConversion.h"
#include "toolkit/Window.h"

#include <QWidget>

namespace zav {

namespace {

bool carriesAccessKey(const Window& window)
{
    switch (window.kind()) {
    // A label can opt out of access keys through its kNoAccessKey style bit.
    case WindowKind::kLabel: return (window.style() & LabelStyle::kNoAccessKey) == 0;
    case WindowKind::kGroupBox:
    case WindowKind::kButton:
    case WindowKind::kCheckBox:
    case WindowKind::kRadioButton: return true;
    default: return false;
    }
}

bool isButton(int kind)
{
    return kind == WindowKind::kButton || kind == WindowKind::kCheckBox || kind == WindowKind::kRadioButton;
}

bool shown(const Window& window)
{
    const QWidget* widget = window.clientHandle();
    // A widget counts as shown when it would be visible inside its top-level window and is
    // enabled.
    return widget && widget->isVisibleTo(widget->window()) && widget->isEnabled();
}

void act(Window& target)
{
    // The kind tags from isButton are what make the downcast to Button; the press comes before the
    // focus.
    if (isButton(target.kind()))
        static_cast<Button&>(target).press();
    target.setFocus();
}

// Looks among the children of one window, then inside each of them in turn.
bool trigger(const Window& container, char key)
{
    const auto& children = container.children();
    for (std::size_t index = 0; index < children.count(); ++index) {
        auto* child = dynamic_cast<Window*>(children.at(index));
        // Children that are not Windows, are top-level, are hidden or disabled, or carry no access
        // key are passed over.
        if (!child || child->isTopLevel() || !shown(*child) || !carriesAccessKey(*child))
            continue;
        if (accessKeyOf(child->text()) != key)
            continue;
        if (isButton(child->kind())) {
            act(*child);
            return true;
        }
        // A label names the control after it.
        for (std::size_t next = index + 1; next < children.count(); ++next) {
            // The target is the next shown sibling, whatever kind it is.
            if (auto* target = dynamic_cast<Window*>(children.at(next)); target && shown(*target)) {
                act(*target);
                return true;
            }
        }
    }
    for (AWindow* child : children) {
        // Descending needs the child only to be visible, not enabled.
        if (const auto* window = dynamic_cast<const Window*>(child);
            window && !window->isTopLevel() && window->clientHandle() &&
            window->clientHandle()->isVisibleTo(window->clientHandle()->window()) && trigger(*window, key))
            return true;
    }
    return false;
}

}  // namespace

bool triggerAccessKey(const Window& root, int character)
{
    // Space, control characters and values above 255 never match.
    if (character <= 32 || character > 255)
        return false;
    const std::string upper = fromQString(toQString(std::string(1, static_cast<char>(character))).toUpper());
    // An upper-cased form that does not come back as a single byte matches nothing.
    if (upper.size() != 1)
        return false;
    return trigger(root, upper[0]);
}

}  // namespace zav
