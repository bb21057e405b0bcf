/*
 * Builds a one-line tooltip that sizes itself to its text, places itself by the owner's point or
 * under the mouse pointer, and paints a white box with a border around the text. Its window flags
 * make it a frameless tooltip that is shown without being activated and lets mouse events pass
 * through.
 */
#include "toolkit/PopupWindow.h"

#include "toolkit/Desktop.h"
#include "toolkit/Graphics.h"
#include "toolkit/Palette.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zav {

PopupWindow::PopupWindow(Window& owner, std::string_view text, int x, int y, bool belowCursor)
    : Window(&owner, "", WindowStyle::kPopup, 0, 0, 1, 1), text_(text)
{
    QWidget* widget = outerHandle();
    widget->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    widget->setAttribute(Qt::WA_ShowWithoutActivating);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);

    Graphics& metrics = surface();
    // This adds a margin of 5 on each side and 3 above and below, so text 80 wide at font height
    // 14 gives a window of 90 by 20.
    setSize(metrics.textWidth(text_) + 10, metrics.fontHeight() + 6);
    Point corner;
    if (belowCursor) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a primary screen the height is taken as 0.
        const int screenHeight = screen ? screen->geometry().height() : 0;
        const QPoint pointer = QCursor::pos();
        // The corner is counted up from the screen's bottom. With a screen height of 1080, the
        // pointer at y 300 and a height of 20, this gives 1080 - 320 - 20 = 740, which puts the
        // top edge 20 pixels below the pointer.
        corner = {pointer.x(), screenHeight - (pointer.y() + kCursorDepth) - height()};
    } else {
        corner = owner.mapPoint({x, y}, Desktop::instance());
    }
    setPosition(corner.x, corner.y);
}

void PopupWindow::paint(const Rect&, Graphics& surface)
{
    surface.setBackground(Palette::kWhite);
    surface.fillRect(0, 0, width(), height());
    surface.setForeground(Palette::textColour());
    surface.drawRect(0, 0, width() - 1, height() - 1);
    // The x of 5 matches half of the 10 added to the width.
    surface.drawText(5, 3 + surface.descent() - 1, text_);
}

}  // namespace zav
