#pragma once

#include "toolkit/Events.h"

namespace zav {

// The listener interfaces. A window keeps one list per family and calls every
// listener of a family in the order they were added; the defaults do nothing.
class AListener {
public:
    virtual ~AListener() = default;
};

// Base of the families whose events carry a control identifier.
class AIdListener : public AListener {};

class AMouseListener : public AListener {
public:
    virtual EventResult mouseEvent(const MouseEvent&) { return EventResult::notConsumed; }
};

class AKeyListener : public AIdListener {
public:
    virtual EventResult keyEvent(const KeyEvent&) { return EventResult::notConsumed; }
};

class AMenuListener : public AIdListener {
public:
    virtual void menuEvent(const MenuEvent&) {}
};

class AButtonListener : public AIdListener {
public:
    virtual void buttonEvent(const ButtonEvent&) {}
};

class AScrollbarListener : public AIdListener {
public:
    virtual void scrollbarEvent(const ScrollbarEvent&) {}
};

class ASelectionListener : public AListener {
public:
    virtual void selectionEvent(const SelectionEvent&) {}
};

class AFocusListener : public AListener {
public:
    virtual void focusEvent(const FocusEvent&) {}
};

class AWinMoveListener : public AListener {
public:
    virtual void winMoveEvent(const WinMoveEvent&) {}
};

}  // namespace zav
