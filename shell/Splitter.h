#pragma once

#include "toolkit/Listeners.h"
#include "toolkit/Window.h"

#include <optional>

namespace zav {

// The bar between the tabs and the docked message window: kHeight pixels high,
// drawn raised, with the splitter's pointer. Dragging it with the left button tells
// the window-move listeners where its bottom edge would now be (WinMoveEvent::y,
// in the parent's coordinates); the parent clamps that and places it.
class Splitter : public Window, public AMouseListener {
public:
    static constexpr int kHeight = 8;

    Splitter(AWindow* parent, int x, int y, int width);

    void paint(const Rect& area, Graphics& surface) override;
    EventResult mouseEvent(const MouseEvent& event) override;

private:
    std::optional<int> grabY_;  // where in the bar the drag started
};

}  // namespace zav
