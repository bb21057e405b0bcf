/*
 * Gives the desktop window the primary screen's size, read again on every call; getWidth and
 * getHeight also keep it in width_ and height_.
 */
#include "toolkit/Desktop.h"

#include <QGuiApplication>
#include <QScreen>

namespace zav {

namespace {

QSize screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen this is an invalid QSize, whose width and height are -1.
    return screen ? screen->geometry().size() : QSize();
}

}  // namespace

Desktop& Desktop::instance()
{
    static Desktop desktop;
    return desktop;
}

int Desktop::getWidth() { return width_ = screenSize().width(); }
int Desktop::getHeight() { return height_ = screenSize().height(); }
int Desktop::width() const { return screenSize().width(); }
int Desktop::height() const { return screenSize().height(); }

}  // namespace zav
