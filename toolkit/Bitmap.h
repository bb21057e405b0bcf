#pragma once

#include "base/AObject.h"

#include <memory>

class QImage;

namespace zav {

// A picture in memory (32-bit pixels), drawn by Graphics::drawBitmap. Made by
// Graphics::loadBitmap from a file, or drawn into through a BmpGraphics.
class Bitmap : public AObject {
public:
    Bitmap(int width, int height, int colour);
    explicit Bitmap(const QImage& image);
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);
    ~Bitmap() override;

    int width() const;
    int height() const;
    // The colour (0x00RRGGBB) of a pixel, counted from the bottom-left corner.
    int pixel(int x, int y) const;

    QImage& image() { return *image_; }
    const QImage& image() const { return *image_; }

private:
    std::unique_ptr<QImage> image_;
};

}  // namespace zav
