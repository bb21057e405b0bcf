#pragma once

#include <vector>

namespace zav {

class Window;

// The keyboard order of the controls under a window (a dialog, a notebook page, a
// frame): every visible, enabled control that Tab may reach, in creation order,
// looking into own windows that hold controls (pages, notebooks, entry fields).
// Labels and group boxes are never in it. User-interface thread only.
class FocusOrder {
public:
    explicit FocusOrder(const Window& root);

    const std::vector<const Window*>& controls() const { return controls_; }
    // The control that holds the focus or contains the widget that does; -1 when
    // none under the root does.
    int current() const;

    // Gives the focus to the first control; false when there is none.
    bool focusFirst() const;
    // Moves the focus to the next (or previous) control, wrapping round; from
    // outside the order it goes to the first (or last). False when there is none.
    bool move(bool forward) const;

private:
    void collect(const Window& window);

    std::vector<const Window*> controls_;
};

}  // namespace zav
