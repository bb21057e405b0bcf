#pragma once

#include "toolkit/Listeners.h"
#include "toolkit/Window.h"

#include <functional>
#include <optional>

namespace zav {

// The bar between the tabs and the docked message window: kHeight pixels high,
// with a grip of kGripWidth pixels in its middle. Dragging it with the left button
// tells the window-move listeners where its bottom edge would now be
// (WinMoveEvent::y, in the parent's coordinates); the parent clamps that and places
// it. A click in the grip (pressed and released there without a drag) asks the
// grip handler to collapse the message window or to open it again.
//
// The grip shows a small triangle pointing down while the message window is open
// (a click collapses it) and up while it is collapsed.
class Splitter : public Window, public AMouseListener {
public:
    static constexpr int kHeight = 8;
    static constexpr int kGripWidth = 30;

    Splitter(AWindow* parent, int x, int y, int width);

    void setGripHandler(std::function<void()> handler) { gripHandler_ = std::move(handler); }
    // What the grip's triangle shows.
    void setCollapsed(bool collapsed);
    bool collapsed() const { return collapsed_; }
    // Whether x (in the splitter) lies in the grip.
    bool inGrip(int x) const;

    void paint(const Rect& area, Graphics& surface) override;
    EventResult mouseEvent(const MouseEvent& event) override;

private:
    std::optional<int> grabY_;  // where in the bar the drag started
    bool dragged_ = false;      // the pointer moved the bar since the button went down
    bool collapsed_ = false;
    std::function<void()> gripHandler_;
};

}  // namespace zav
