/*
 * Draws the splitter bar as a raised button-face strip and turns a left-button drag on it into
 * window-move notifications: a left press stores the grab offset, each later move reports a new y,
 * and the release clears the offset.
 */
#include "shell/Splitter.h"

#include "toolkit/Graphics.h"
#include "toolkit/Palette.h"

namespace zav {

Splitter::Splitter(AWindow* parent, int x, int y, int width) : Window(parent, "", 0, x, y, width, kHeight)
{
    setCursorShape(CursorShape::kSplitter);
    addMouseListener(this);
}

void Splitter::paint(const Rect&, Graphics& surface)
{
    surface.setBackground(Palette::buttonFace());
    surface.fillRect(0, 0, width(), height());
    surface.drawBevelFrame(0, 0, width(), height(), true);
}

EventResult Splitter::mouseEvent(const MouseEvent& event)
{
    if (event.button == MouseButton::kLeft && event.type == MouseEventType::kDown) {
        grabY_ = event.position.y;
        return EventResult::consumed;
    }
    if (!grabY_)
        return EventResult::notConsumed;
    if (event.type == MouseEventType::kUp) {
        grabY_.reset();
        return EventResult::consumed;
    }
    if (event.type == MouseEventType::kMove) {
        // Offsetting by the grab point keeps the bar from jumping under the pointer: a bar at y
        // 200 grabbed at 3, with the pointer now at 10 within it, reports 207.
        fireWinMove(-1, -1, -1, getY() + event.position.y - *grabY_);
        return EventResult::consumed;
    }
    return EventResult::notConsumed;
}

}  // namespace zav
