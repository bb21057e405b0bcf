#pragma once

#include "toolkit/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QPainter;
class QPaintDevice;
class QRect;
class QImage;

namespace zav {

class Bitmap;

// Font style flags of selectFont.
namespace FontStyle {
inline constexpr int kBold = 1;
inline constexpr int kItalic = 2;
inline constexpr int kUnderline = 4;
}  // namespace FontStyle

// Renderings of drawBitmap; etched and dithered may be combined.
namespace BitmapRendering {
inline constexpr int kNormal = 1;
inline constexpr int kEtched = 2;    // the disabled look
inline constexpr int kDithered = 4;  // every second pixel in the fixed shadow colour
}  // namespace BitmapRendering

struct FontFamily {
    std::string name;
    bool fixedPitch = false;

    friend bool operator==(const FontFamily&, const FontFamily&) = default;
};

// Metrics of the current font, in pixels. height = ascent + descent; lineHeight adds
// the leading.
struct FontMetrics {
    int height = 0;
    int lineHeight = 0;
    int averageCharWidth = 0;
    int ascent = 0;
    int descent = 0;
    int overhang = 0;
    int spaceWidth = 0;
};

// A drawing surface in the toolkit's bottom-up coordinates: a point (x, y) is the
// device pixel (x, height - y - 1), a rectangle (x, y, w, h) covers the device rows
// height - y - h to height - y - 1. Colours are 0x00RRGGBB. The surface keeps the
// current colours and font and caches the fonts it creates.
//
// Every window owns one (Window::surface()), its paint hook gets one for the paint,
// BmpGraphics draws into a bitmap. Drawing on a window's surface outside a paint
// lands in the window's retained picture and reaches the screen at once; surfaces of
// windows are for the user-interface thread only.
class Graphics {
public:
    // A surface over a painter that is already open; the painter stays the caller's.
    Graphics(QPainter& painter, int width, int height);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics();

    // Pen, fill brush and text colour.
    virtual void setForeground(int colour);
    // Background brush and text background.
    virtual void setBackground(int colour);
    // A one-pixel line including both end points.
    virtual void drawLine(int x1, int y1, int x2, int y2);
    virtual void drawPoint(int x, int y);
    // Fills with the background colour.
    virtual void fillRect(int x, int y, int width, int height);
    // Two nested bevel frames and the inside in the button-face colour.
    virtual void draw3DBox(int x, int y, int width, int height, bool raised);
    // The outline from corner (x, y) to corner (x + width, y + height), both included.
    virtual void drawRect(int x, int y, int width, int height);
    virtual bool hasFont() const { return current_ != nullptr; }

    int foreground() const { return foreground_; }
    int background() const { return background_; }

    // The border pixels of the rectangle: left and top in highlight (raised) or
    // shadow, right and bottom the other way round, the top-right and bottom-left
    // corners in button face.
    void drawBevelFrame(int x, int y, int width, int height, bool raised);
    // The border pixels: left and top in colour a, right and bottom in colour b (which
    // also takes the top-right and bottom-left corners).
    void drawFrame(int x, int y, int width, int height, int a, int b);

    // Text (bytes in the editor's encoding) with its baseline starting at (x, y):
    // the glyphs stand on the row above y, descenders reach down to y - descent + 1.
    // The character cell (rows y - descent + 1 to y + ascent) is filled with the
    // background colour first.
    void drawText(int x, int y, std::string_view text);
    // The same without filling the cell: the text over what is there.
    void drawTextOver(int x, int y, std::string_view text);
    // The same as drawText, clipped to the rectangle, which is filled with the
    // background.
    void drawTextClipped(int x, int y, const Rect& clip, std::string_view text);
    // The same as drawTextClipped, but character i stands at x + i * cellWidth
    // whatever its font's advance: a monospace grid that a face measuring a
    // fraction of a pixel off the cell (or a bold or italic one) keeps to.
    void drawTextCells(int x, int y, const Rect& clip, std::string_view text, int cellWidth);
    // Filled with the fill brush, outlined with the pen.
    void drawPolygon(std::span<const Point> points);

    // For each character boundary 0 .. n, the x where it falls when the text is
    // drawn at x; n is the text's length, at most 2000.
    std::vector<int> textPositions(int x, std::string_view text) const;
    int textWidth(std::string_view text) const;

    // Uses a cached font with this name and style and the same point size, or the
    // same alternative size when that is given (not -1); otherwise creates the font
    // (pixel height = point size x vertical dots per inch / 72) and caches it. A name
    // the system does not know falls back to its monospace font.
    void selectFont(std::string_view name, int pointSize, int alternativeWidth = -1, int alternativeHeight = -1,
                    int styleFlags = 0);
    // The bold variant of the current font.
    void selectBold();
    // "Arial" 10 points when the dialog-font setting is on, else the desktop's
    // user-interface font.
    void selectDefaultFont();
    const FontMetrics& metrics() const;
    int fontHeight() const { return metrics().height; }
    int lineHeight() const { return metrics().lineHeight; }
    int averageCharWidth() const { return metrics().averageCharWidth; }
    int descent() const { return metrics().descent; }
    int spaceWidth() const { return metrics().spaceWidth; }
    // The fonts this surface created so far.
    std::size_t createdFontCount() const { return fonts_.size(); }

    // Stretches the bitmap over the rectangle.
    void drawBitmap(const Bitmap& bitmap, int rendering, int x, int y, int width, int height);

    // Draws with Qt directly, in Qt's top-down device coordinates; area (toolkit
    // coordinates) is what the drawing may touch. For toolkit controls that draw
    // shapes of the desktop's style.
    void drawNative(const Rect& area, const std::function<void(QPainter&)>& draw);

    int width() const { return width_; }
    int height() const { return height_; }
    virtual void setSize(int width, int height);

    // The font families of the system, each with its fixed-pitch flag; read once and
    // kept until the system's font list changes.
    static std::vector<FontFamily> fontFamilies();
    static std::optional<FontFamily> findFontFamily(std::string_view name);
    static void forgetFontFamilies();

    // Loads a picture file (BMP, PNG, ...); nothing when it cannot be loaded.
    static std::unique_ptr<Bitmap> loadBitmap(const std::string& path);
    // Every pixel equal to the top-left one becomes the colour.
    static void makeTransparent(Bitmap& bitmap, int colour);
    // The etched (disabled) look of a bitmap: every pixel that is not button face
    // becomes button shadow, and a button-face pixel to the lower right of one
    // becomes highlight.
    static Bitmap etched(const Bitmap& bitmap);

protected:
    Graphics(int width, int height);

    // Where drawing goes when no painter is open: each operation opens a painter on
    // this device (nested operations share one) and reports what it touched.
    virtual QPaintDevice* device() { return nullptr; }
    virtual void drawn(const QRect& area);
    // Sends drawing through an open painter (nullptr: back to the device).
    void attachPainter(QPainter* painter) { external_ = painter; }

private:
    class Painting;
    struct Font;

    QPainter* beginPainting(const QRect& area);
    void endPainting();
    QRect toDevice(int x, int y, int width, int height) const;
    int deviceY(int y) const { return height_ - y - 1; }
    double dotsPerInchY();
    void drawTextRun(QPainter& painter, int x, int y, std::string_view text, bool fillCell);

    int width_;
    int height_;
    int foreground_ = 0x000000;
    int background_ = 0xFFFFFF;
    QPainter* external_ = nullptr;
    std::unique_ptr<QPainter> own_;
    int useCount_ = 0;
    std::unique_ptr<QRect> damaged_;
    std::vector<std::unique_ptr<Font>> fonts_;  // most recently created first
    Font* current_ = nullptr;
};

}  // namespace zav
