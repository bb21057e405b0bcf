/*
 * Paints the client area in the button-face colour and keeps an optional Qt menu bar across the
 * top of the outer widget. setMenuBar replaces the bar, lays out the frame again, resizes the
 * drawing surface to the new client size and repaints.
 */
#include "toolkit/FrameWindow.h"

#include "toolkit/Graphics.h"
#include "toolkit/Palette.h"

#include <QWidget>

namespace zav {

FrameWindow::FrameWindow(AWindow* parent, std::string_view title, int x, int y, int width, int height)
    : Window(FrameTag{}, parent, title, x, y, width, height)
{
}

FrameWindow::~FrameWindow() = default;

void FrameWindow::paint(const Rect& area, Graphics& surface)
{
    surface.setBackground(Palette::buttonFace());
    surface.fillRect(area.x, area.y, area.width, area.height);
}

void FrameWindow::setMenuBar(QWidget* menuBar)
{
    if (menuBar_ == menuBar)
        return;
    // The old bar is deleted even when nullptr is passed, because the frame owns every bar given
    // to it.
    delete menuBar_;
    menuBar_ = menuBar;
    if (menuBar_) {
        menuBar_->setParent(outerHandle());
        menuBar_->show();
    }
    const int oldWidth = width();
    const int oldHeight = height();
    layoutFrame();
    surface().setSize(width(), height());
    repaint();
    if (oldWidth != width() || oldHeight != height())
        sizeChanged(oldWidth, oldHeight);
}

int FrameWindow::frameTopHeight() const
{
    return menuBar_ ? menuBar_->sizeHint().height() : 0;
}

void FrameWindow::layoutFrame()
{
    if (menuBar_)
        menuBar_->setGeometry(0, 0, outerHandle() ? outerHandle()->width() : 0, frameTopHeight());
    Window::layoutFrame();
}

}  // namespace zav
