#pragma once

#include "buffer/Position.h"
#include "toolkit/Geometry.h"
#include "toolkit/Listeners.h"

#include <functional>

namespace zav {

class View;
class ViewWindow;
class ViewWindowHolder;
class ZCommandExecutor;

// What the mouse does in a view window, for the control that holds it:
// - a left press puts the cursor under the pointer and collapses the block there;
//   Shift-clicking and dragging extend the block from where it was;
// - a double and a triple click run the scripts' "mouseDoubleClick();" and
//   "mouseTripleClick();" hooks (the press before them already placed the cursor);
// - a right-button release on the text moves the cursor there unless it lands in
//   the block (which keeps cursor and block), then runs "buildPopupMenu( %d, %d,
//   %d, %d );" with the holder's reference, the cursor and the pointer's x and y;
// - the wheel scrolls (positive amounts towards the start of the text).
// A click below the last line changes nothing. While a command runs on the holder
// the mouse only takes the focus (the double and triple click hooks are still
// queued), and it never waits for a writer: when the text cannot be read within
// kReadTryMs the click is dropped.
//
// User-interface thread only.
class ViewMouse : public AMouseListener {
public:
    static constexpr int kReadTryMs = 100;

    struct Hooks {
        // After the mouse moved the cursor: bring it on screen, show it.
        std::function<void()> cursorMoved;
        // Every move of the pointer (to close a pop-up window it left).
        std::function<void(Point)> pointerMoved;
    };

    // reference: what buildPopupMenu hands to the script for the holder.
    ViewMouse(ViewWindow& window, ViewWindowHolder& holder, const ZCommandExecutor& executor, int reference,
              Hooks hooks);

    EventResult mouseEvent(const MouseEvent& event) override;

private:
    // The line under a pointer's y, lines above or below the window extrapolated
    // from the row height; 0 past the end of the text unless clamp.
    Position lineAt(View& view, int y, bool clamp) const;
    void leftButton(View& view, const MouseEvent& event, bool dragMove);
    void rightRelease(View& view, const MouseEvent& event);
    // Moves the cursor to the line and the pointer's x.
    void moveTo(View& view, Position line, int x) const;

    ViewWindow& window_;
    ViewWindowHolder& holder_;
    const ZCommandExecutor& executor_;
    const int reference_;
    Hooks hooks_;
    int dragButton_ = 0;  // the button held since its press, or 0
};

}  // namespace zav
