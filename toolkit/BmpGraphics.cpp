/*
 * Draws into a Bitmap it owns; device hands that bitmap's image to painting.
 */
#include "toolkit/BmpGraphics.h"

#include <QImage>

namespace zav {

BmpGraphics::BmpGraphics(int width, int height, int colour) : Graphics(width, height), bitmap_(width, height, colour)
{
    selectDefaultFont();
}

void BmpGraphics::resize(int width, int height, int colour)
{
    // The new bitmap comes first, then Graphics learns the size.
    bitmap_ = Bitmap(width, height, colour);
    setSize(width, height);
}

QPaintDevice* BmpGraphics::device()
{
    return &bitmap_.image();
}

}  // namespace zav
