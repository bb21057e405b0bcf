#pragma once

#include "base/UserInterface.h"
#include "toolkit/Geometry.h"

namespace zav {

// Where a main window may stand on a screen of this size: a negative x or y
// becomes 0; a window sticking out on the right by more than half its width moves
// left to end at the screen's edge (or becomes screen-wide at x 0 when it is wider
// than the screen), one sticking out by less is narrowed to end there; the same
// upwards. A screen of unknown size (0) leaves that direction as it is.
Rect clampToScreen(Rect window, ScreenSize screen);

// The bottom-up y of a window of this height whose top edge stands `top` pixels
// below the screen's top edge (y 0 bottom-up, on a screen of unknown size), so
// that new windows open near the top left corner as desktop users expect.
int belowScreenTop(int top, int height, ScreenSize screen);

}  // namespace zav
