#pragma once

namespace zav {

// Points and rectangles in the toolkit's coordinates: measured from the bottom-left
// corner of a window, y growing upwards. A rectangle's (x, y) is its bottom-left
// corner.
struct Point {
    int x = 0;
    int y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(Point p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace zav
