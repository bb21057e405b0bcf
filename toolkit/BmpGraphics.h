#pragma once

#include "toolkit/Bitmap.h"
#include "toolkit/Graphics.h"

namespace zav {

// A drawing surface over a bitmap of its own, for pictures made off screen (toolbar
// buttons, the icon strip, the about box). The bitmap starts in the given colour.
// Unlike a window's surface it may be used on any thread.
class BmpGraphics : public Graphics {
public:
    BmpGraphics(int width, int height, int colour = 0xFFFFFF);

    Bitmap& bitmap() { return bitmap_; }
    const Bitmap& bitmap() const { return bitmap_; }

    // A new bitmap of the size, in the given colour.
    void resize(int width, int height, int colour = 0xFFFFFF);

protected:
    QPaintDevice* device() override;

private:
    Bitmap bitmap_;
};

}  // namespace zav
