#pragma once

#include "toolkit/Window.h"

namespace zav {

// A tooltip: a small top-level window with one line of text that never takes the
// focus or the mouse. It is placed with its bottom-left corner at (x, y) of the
// owner, or, below the cursor, with its top edge just under the mouse pointer's
// picture. Shown by whoever made it.
class PopupWindow : public Window {
public:
    static constexpr int kCursorDepth = 20;  // how far a pointer's picture reaches below its hot spot

    PopupWindow(Window& owner, std::string_view text, int x, int y, bool belowCursor);

    void paint(const Rect& area, Graphics& surface) override;

private:
    std::string text_;
};

}  // namespace zav
