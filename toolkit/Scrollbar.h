#pragma once

#include "toolkit/Window.h"

class QScrollBar;

namespace zav {

// A scroll bar, vertical when it is at least as tall as wide (it turns when its
// shape does). Its events go to the scroll-bar listeners of its parent window, with
// the scroll bar's identifier and a scroll code: line and page requests, the thumb
// dragged to a position, the thumb released at a position.
class Scrollbar : public Window {
public:
    Scrollbar(AWindow* parent, int style, int x, int y, int width, int height);

    bool isVertical() const;
    // The thumb at position in the range minimum .. maximum, a page long: the
    // furthest it goes is maximum - page + 1.
    void setValues(int position, int minimum, int maximum, int page);
    int position() const;

    void sizeChanged(int oldWidth, int oldHeight) override;

private:
    QScrollBar& bar() const;
    void report(int code, int position);
};

}  // namespace zav
