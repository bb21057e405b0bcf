/*
 * Holds a QImage in 32-bit RGB format through a unique_ptr; copying and assignment copy the image.
 * pixel reads with y flipped, so (0, 0) is the bottom-left corner, and drops the top byte.
 */
#include "toolkit/Bitmap.h"

#include <QImage>

namespace zav {

Bitmap::Bitmap(int width, int height, int colour)
    : image_(std::make_unique<QImage>(width, height, QImage::Format_RGB32))
{
    // QColor::fromRgb ignores the alpha byte of its argument, so the fill is opaque.
    image_->fill(QColor::fromRgb(static_cast<QRgb>(colour)));
}

Bitmap::Bitmap(const QImage& image)
    : image_(std::make_unique<QImage>(image.convertToFormat(QImage::Format_RGB32)))
{
}

Bitmap::Bitmap(const Bitmap& other) : AObject(other), image_(std::make_unique<QImage>(*other.image_)) {}

Bitmap& Bitmap::operator=(const Bitmap& other)
{
    // Assignment copies into the existing image and keeps its own pointer.
    if (this != &other)
        *image_ = *other.image_;
    return *this;
}

Bitmap::~Bitmap() = default;

int Bitmap::width() const { return image_->width(); }
int Bitmap::height() const { return image_->height(); }

int Bitmap::pixel(int x, int y) const
{
    // On a 200-pixel-high image, y = 0 reads image row 199; the mask leaves 0x00RRGGBB.
    return static_cast<int>(image_->pixel(x, image_->height() - y - 1) & 0xFFFFFF);
}

}  // namespace zav
