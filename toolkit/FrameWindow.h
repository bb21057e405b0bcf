#pragma once

#include "toolkit/Window.h"

namespace zav {

// A top-level window of the desktop (title bar, frame, optional menu bar) whose
// client area is a separate child window; that client area carries the drawing
// surface and the mouse, and width() and height() answer its size. It paints its
// client area in the button-face colour. Closing it asks closeRequested().
class FrameWindow : public Window {
public:
    FrameWindow(AWindow* parent, std::string_view title, int x, int y, int width, int height);
    ~FrameWindow() override;

    void paint(const Rect& area, Graphics& surface) override;

    // Puts a menu bar (a Qt widget, owned by the frame from now on) above the client
    // area; nullptr takes it away.
    void setMenuBar(QWidget* menuBar);
    QWidget* menuBar() const { return menuBar_; }

protected:
    int frameTopHeight() const override;
    void layoutFrame() override;

private:
    QWidget* menuBar_ = nullptr;
};

}  // namespace zav
