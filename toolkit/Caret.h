#pragma once

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

namespace zav {

class Window;

// The text caret. Like the system caret it replaces, there is one: creating it in a
// window takes it from any other. It blinks every 500 ms and is drawn inverted over
// the window's picture when the window is painted, so it never becomes part of what
// the window drew.
class Caret {
public:
    static constexpr int kBlinkMs = 500;

    Caret();

    // Creates the caret in the window's client widget, over the area (widget
    // coordinates), visible.
    void create(const Window& owner, QWidget* client, const QRect& area);
    // Removes the caret when the window has it.
    void destroy(const Window& owner);

    // True when the window's paint must draw the caret now, and where.
    bool showsIn(const Window& window) const { return owner_ == &window && on_; }
    QRect area() const { return area_; }
    const Window* owner() const { return owner_; }

private:
    void blink();

    QTimer timer_;
    const Window* owner_ = nullptr;
    QPointer<QWidget> client_;
    QRect area_;
    bool on_ = false;
};

}  // namespace zav
