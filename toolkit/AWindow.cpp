#include "toolkit/AWindow.h"

namespace zav {

namespace {

// Calls fn for every element of a listener list. The count is read anew on every
// step, so a listener that adds or removes listeners while it runs does not make
// the loop read past the end.
template <typename T, typename Fn>
void forEach(const Vector<T>& list, Fn&& fn)
{
    for (std::size_t i = 0; i < list.count(); ++i) {
        if (T* element = list.at(i))
            fn(*element);
    }
}

}  // namespace

AWindow::~AWindow()
{
    // A parent or a child that goes first must not leave the other holding a
    // dangling pointer (children outlive their parent only when an owner forgot them).
    if (parent_)
        parent_->removeChild(this);
    for (AWindow* child : children_) {
        if (child)
            child->parent_ = nullptr;
    }
}

EventResult AWindow::fireMouse(Point position, int button, int type, int modifiers)
{
    const MouseEvent event{this, position, button, type, modifiers};
    EventResult result = EventResult::notConsumed;
    forEach(mouseListeners_, [&](AMouseListener& listener) {
        if (listener.mouseEvent(event) == EventResult::consumed)
            result = EventResult::consumed;
    });
    return result;
}

void AWindow::fireMenu(int id)
{
    const MenuEvent event{this, id};
    forEach(menuListeners_, [&](AMenuListener& listener) { listener.menuEvent(event); });
}

void AWindow::fireButton(AWindow* source, int id)
{
    const ButtonEvent event{source, id};
    forEach(buttonListeners_, [&](AButtonListener& listener) { listener.buttonEvent(event); });
}

void AWindow::fireScrollbar(int id, int code, int position)
{
    const ScrollbarEvent event{this, id, code, position};
    forEach(scrollbarListeners_, [&](AScrollbarListener& listener) { listener.scrollbarEvent(event); });
}

void AWindow::fireFocus(int value)
{
    const FocusEvent event{this, value};
    forEach(focusListeners_, [&](AFocusListener& listener) { listener.focusEvent(event); });
}

EventResult AWindow::fireKey(AWindow* source, int modifiers, int key)
{
    const KeyEvent event{source, modifiers, key};
    EventResult result = EventResult::notConsumed;
    forEach(keyListeners_, [&](AKeyListener& listener) {
        if (listener.keyEvent(event) == EventResult::consumed)
            result = EventResult::consumed;
    });
    return result;
}

void AWindow::fireWinMove(int width, int height, int x, int y)
{
    const WinMoveEvent event{this, width, height, x, y};
    forEach(winMoveListeners_, [&](AWinMoveListener& listener) { listener.winMoveEvent(event); });
}

void AWindow::fireSelection(int index)
{
    const SelectionEvent event{this, index};
    forEach(selectionListeners_, [&](ASelectionListener& listener) { listener.selectionEvent(event); });
}

int AWindow::setAnchored(int value)
{
    const int previous = anchored_;
    anchored_ = value;
    forEach(children_, [&](AWindow& child) { child.setAnchored(value); });
    return previous;
}

void AWindow::addChild(AWindow* window)
{
    children_.append(window);
}

void AWindow::removeChild(const AWindow* window)
{
    children_.remove(window);
}

void AWindow::showChildren()
{
    forEach(children_, [](AWindow& child) { child.setVisible(true); });
}

void AWindow::sizeChanged(int, int) {}

void AWindow::moved()
{
    fireWinMove(-1, -1, x_, y_);
}

}  // namespace zav
