#include "shell/Splitter.h"

#include "toolkit/Graphics.h"
#include "toolkit/Palette.h"

#include <array>

namespace zav {

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kTriangleWidth = 6;

}  // namespace

Splitter::Splitter(AWindow* parent, int x, int y, int width) : Window(parent, "", 0, x, y, width, kHeight)
{
    setCursorShape(CursorShape::kSplitter);
    addMouseListener(this);
}

void Splitter::setCollapsed(bool collapsed)
{
    if (collapsed == collapsed_)
        return;
    collapsed_ = collapsed;
    repaint();
}

bool Splitter::inGrip(int x) const
{
    const int left = (width() - kGripWidth) / 2;
    return x >= left && x < left + kGripWidth;
}

void Splitter::paint(const Rect&, Graphics& surface)
{
    const int w = width();
    const int h = height();
    surface.setBackground(Palette::buttonFace());
    surface.fillRect(0, 0, w, h);
    surface.setForeground(kWhite);
    surface.drawLine(0, h - 1, w, h - 1);
    surface.setForeground(Palette::kFixedShadow);
    surface.drawLine(0, 0, w, 0);  // stays the pen and fill of the triangle

    // The triangle in the grip: down while open, up while collapsed.
    const int left = (w - kTriangleWidth) / 2;
    const int low = 2;
    const int high = h - 3;
    const std::array<Point, 3> down{Point{left, high}, Point{left + kTriangleWidth, high},
                                    Point{left + kTriangleWidth / 2, low}};
    const std::array<Point, 3> up{Point{left, low}, Point{left + kTriangleWidth, low},
                                  Point{left + kTriangleWidth / 2, high}};
    surface.drawPolygon(collapsed_ ? up : down);
}

EventResult Splitter::mouseEvent(const MouseEvent& event)
{
    if (event.type == MouseEventType::kDown && (event.button == MouseButton::kLeft || event.button == MouseButton::kRight)) {
        grabY_ = event.position.y;
        dragged_ = false;
        return EventResult::consumed;
    }
    if (!grabY_) {
        if (event.type == MouseEventType::kMove)
            setCursorShape(inGrip(event.position.x) ? CursorShape::kHand : CursorShape::kSplitter);
        return EventResult::notConsumed;
    }
    if (event.type == MouseEventType::kUp) {
        grabY_.reset();
        if (!dragged_ && inGrip(event.position.x) && gripHandler_)
            gripHandler_();
        return EventResult::consumed;
    }
    if (event.type == MouseEventType::kMove && event.position.y != *grabY_) {
        dragged_ = true;
        fireWinMove(-1, -1, -1, getY() + event.position.y - *grabY_);
        return EventResult::consumed;
    }
    return EventResult::notConsumed;
}

}  // namespace zav
