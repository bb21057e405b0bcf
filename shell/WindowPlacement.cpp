/*
 * Keeps a window's rectangle on the screen one axis at a time, and converts a distance from the
 * screen's top into a bottom-up y.
 */
#include "shell/WindowPlacement.h"

#include <algorithm>

namespace zav {

namespace {

// One direction: the start and the extent within a screen extent.
void clampSpan(int& start, int& extent, int screen)
{
    start = std::max(0, start);
    if (screen <= 0)
        return;
    const int overhang = start + extent - screen;
    if (overhang <= 0)
        return;
    // On a screen of 1000 with extent 400, start 700 overhangs by 100, at most half the extent, so
    // the extent shrinks to 300; start 900 overhangs by 300, so the window moves to 600.
    if (extent > screen) {
        start = 0;
        extent = screen;
    } else if (overhang > extent / 2) {
        start = screen - extent;
    } else {
        extent = screen - start;
    }
}

}  // namespace

Rect clampToScreen(Rect window, ScreenSize screen)
{
    clampSpan(window.x, window.width, screen.width);
    clampSpan(window.y, window.height, screen.height);
    return window;
}

int belowScreenTop(int top, int height, ScreenSize screen)
{
    // Screen 768, top 20 and height 300 give 448; with no room left below, or on an unknown
    // screen, the result is 0.
    return std::max(0, screen.height - top - height);
}

}  // namespace zav
