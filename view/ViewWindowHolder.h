#pragma once

#include "buffer/Position.h"

#include <string_view>

namespace zav {

class View;

// What a view asks of the control that holds it: repainting, script commands
// and the screen-update switch. A view calls these on any thread, often while
// the buffer's write lock is held, so an implementation must never wait for the
// user-interface thread in them: it records or posts the request and returns.
class ViewWindowHolder {
public:
    virtual ~ViewWindowHolder() = default;

    // Repaint the lines that cover the positions from ... to.
    virtual void repaintRange(View& view, int slot, Position from, Position to) = 0;
    // Repaint from the line of `from` to the end of the window (the line
    // structure may have changed).
    virtual void repaintFrom(View& view, int slot, Position from, Position to) = 0;
    // Lay out and repaint everything.
    virtual void refresh(bool flag) = 0;
    // Whether the holder's frame is the active one.
    virtual bool isActive() const = 0;
    // The view the holder shows now.
    virtual View* currentView() const = 0;
    // Queue a script command string to run on the holder after the current command.
    virtual void executeCommand(std::string_view text) = 0;

    // Painting is suspended while a counter is above zero: active 0 raises it, 1
    // lowers it.
    virtual void setScreenUpdate(bool active) = 0;
    virtual int getScreenUpdate() const = 0;
    virtual bool isScreenUpdateOn() const = 0;

    // The buffer's modified flag or name changed (the frame updates its tab).
    virtual void viewModifiedChanged(bool /*modified*/) {}
    virtual void viewNameChanged() {}
};

}  // namespace zav
