/*
 * Builds a keyboard order once, at construction, by walking the root's child windows depth first
 * and keeping each one whose client widget may take Tab focus. Later changes to the windows need a
 * new FocusOrder. current() maps the top-level widget's focus widget back to an index, and move()
 * steps from that index with wrap-around, handing the focus over through giveFocus.
 */
#include "toolkit/FocusOrder.h"

#include "toolkit/Window.h"

#include <QWidget>

namespace zav {

namespace {

bool takesTabFocus(const Window& window, const QWidget& top)
{
    const QWidget* widget = window.clientHandle();
    if (!widget || !widget->isVisibleTo(&top) || !widget->isEnabled())
        return false;
    if (window.kind() == WindowKind::kLabel || window.kind() == WindowKind::kGroupBox)
        return false;
    return (widget->focusPolicy() & Qt::TabFocus) != 0 && !widget->focusProxy();
}

void giveFocus(const Window& window, Qt::FocusReason reason)
{
    QWidget* widget = window.clientHandle();
    QWidget* top = widget->window();
    if (top->isVisible() && !top->isActiveWindow())
        top->activateWindow();
    // The Tab reason lets an edit field select its text, as it does on Tab.
    widget->setFocus(reason);
}

}  // namespace

FocusOrder::FocusOrder(const Window& root)
{
    for (AWindow* child : root.children()) {
        if (const auto* window = dynamic_cast<const Window*>(child))
            collect(*window);
    }
}

void FocusOrder::collect(const Window& window)
{
    const QWidget* client = window.clientHandle();
    const QWidget* top = client ? client->window() : nullptr;
    // A missing client, or one hidden inside its top-level widget, ends the walk here, so nothing
    // under a hidden page is collected.
    if (!top || (client != top && !client->isVisibleTo(top)))
        return;
    if (takesTabFocus(window, *top))
        controls_.push_back(&window);
    for (AWindow* child : window.children()) {
        if (const auto* inner = dynamic_cast<const Window*>(child); inner && !inner->isTopLevel())
            collect(*inner);
    }
}

int FocusOrder::current() const
{
    // The window's own focus widget: the window need not be active yet.
    if (controls_.empty())
        return -1;
    // The first control's top-level widget stands for all of them, because collect never descends
    // into nested top-level windows.
    const QWidget* focus = controls_.front()->clientHandle()->window()->focusWidget();
    if (!focus)
        return -1;
    for (std::size_t index = 0; index < controls_.size(); ++index) {
        const QWidget* widget = controls_[index]->clientHandle();
        if (widget == focus || widget->isAncestorOf(focus))
            return static_cast<int>(index);
    }
    return -1;
}

bool FocusOrder::focusFirst() const
{
    if (controls_.empty())
        return false;
    giveFocus(*controls_.front(), Qt::TabFocusReason);
    return true;
}

bool FocusOrder::move(bool forward) const
{
    if (controls_.empty())
        return false;
    const int count = static_cast<int>(controls_.size());
    const int from = current();
    int to = 0;
    // With 4 controls, forward from 3 gives (3 + 1) % 4 = 0 and backward from 0 gives (0 + 4 - 1)
    // % 4 = 3.
    if (from < 0)
        to = forward ? 0 : count - 1;
    else
        to = forward ? (from + 1) % count : (from + count - 1) % count;
    giveFocus(*controls_[static_cast<std::size_t>(to)], forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace zav
