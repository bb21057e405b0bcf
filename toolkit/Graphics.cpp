/*
 * Implements the toolkit's drawing surface on Qt. Each drawing call turns bottom-up toolkit
 * coordinates into Qt's top-down ones and goes through a Painting guard. That guard either uses a
 * painter supplied from outside or opens one on the subclass's device. Nested calls such as
 * drawFrame and draw3DBox share that painter through a use count, and the bounding rectangle of
 * everything they touched is reported once through drawn() when the outermost call ends. Fonts are
 * built on demand and cached per surface, each with a table of per-byte advances, so text widths
 * and caret positions are plain sums that match the drawn glyphs. The system's font family list is
 * cached for the whole process behind a mutex.
 */
#include "toolkit/Graphics.h"

#include "platform/Cp1252.h"
#include "state/EditorSettings.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Palette.h"
#include "toolkit/TextConversion.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QRawFont>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <optional>

namespace zav {

namespace {

// Caps the bytes textPositions measures, so a very long line yields at most 2001 positions.
constexpr std::size_t kMaxMeasured = 2000;

QColor colourOf(int colour)
{
    // Toolkit colours are 0x00RRGGBB; setting the top byte makes them opaque ARGB for Qt, so
    // 0x336699 becomes 0xFF336699.
    return QColor::fromRgb(static_cast<QRgb>(colour) | 0xFF000000u);
}

// The family Qt should ask for: the name itself when the system has it (or when it
// is the desktop's own font, which may be an alias such as "Sans Serif"), else the
// system's monospace font (the editor's fonts are programmer's fonts).
QString resolveFamily(const QString& name)
{
    if (!name.isEmpty() && (QFontDatabase::hasFamily(name) || name == QGuiApplication::font().family()))
        return name;
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

// One cache per process; the mutex guards both filling the list and forgetFontFamilies clearing
// it, and a cleared cache is reread from the system on the next call.
struct FamilyCache {
    std::mutex mutex;
    std::optional<std::vector<FontFamily>> families;
};

FamilyCache& familyCache()
{
    static FamilyCache cache;
    return cache;
}

}  // namespace

// Name, point size, alternative size and style are the key selectFont matches on; everything else
// is derived once from them when the font is created.
struct Graphics::Font {
    std::string name;
    int pointSize = 0;
    int alternativeWidth = -1;
    int alternativeHeight = -1;
    int style = 0;
    QFont font;
    // The advance of every byte of the editor's encoding: text is measured by adding
    // them up, which matches what is drawn because the font neither kerns nor shapes.
    std::array<qreal, 256> advances{};
    FontMetrics metrics;
    // The face's glyphs, for text placed glyph by glyph; made on first use.
    std::optional<QRawFont> raw;
};

// An open painter for one drawing operation (nested operations share it).
class Graphics::Painting {
public:
    // If beginPainting fails, the guard tests false and its destructor skips endPainting, so begin
    // and end calls stay balanced even on failure.
    Painting(Graphics& graphics, const QRect& area) : graphics_(graphics), painter_(graphics.beginPainting(area)) {}
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;
    ~Painting()
    {
        if (painter_)
            graphics_.endPainting();
    }

    explicit operator bool() const { return painter_ != nullptr; }
    QPainter* operator->() const { return painter_; }
    QPainter& operator*() const { return *painter_; }

private:
    Graphics& graphics_;
    QPainter* painter_;
};

Graphics::Graphics(int width, int height) : width_(width), height_(height), damaged_(std::make_unique<QRect>())
{
    Palette::refresh();
}

// A surface over an outside painter selects the default font at once; the protected constructor
// leaves current_ null, and the text calls then select the default font on first use.
Graphics::Graphics(QPainter& painter, int width, int height) : Graphics(width, height)
{
    external_ = &painter;
    selectDefaultFont();
}

Graphics::~Graphics() = default;

void Graphics::drawn(const QRect&) {}

QPainter* Graphics::beginPainting(const QRect& area)
{
    // An outside painter is handed out as it is: no use count, no damage tracking and no drawn()
    // call, since endPainting returns early for it and its owner ends it.
    if (external_)
        return external_;
    // Only the outermost operation opens a painter. A missing device, one with an empty size, or a
    // failed begin gives nullptr, and the operation then draws nothing.
    if (useCount_ == 0) {
        QPaintDevice* target = device();
        if (!target || target->width() <= 0 || target->height() <= 0)
            return nullptr;
        own_ = std::make_unique<QPainter>();
        if (!own_->begin(target)) {
            own_.reset();
            return nullptr;
        }
        *damaged_ = QRect();
    }
    // Each nested operation adds its area, so damaged_ ends up as the bounding rectangle of
    // everything drawn while this painter was open.
    ++useCount_;
    *damaged_ |= area;
    return own_.get();
}

void Graphics::endPainting()
{
    // Checking the count keeps an unmatched end from driving it below zero.
    if (external_ || useCount_ == 0)
        return;
    if (--useCount_ == 0) {
        own_->end();
        own_.reset();
        // Runs after end(), once per outermost operation, with the combined rectangle of all
        // nested ones.
        drawn(*damaged_);
    }
}

QRect Graphics::toDevice(int x, int y, int width, int height) const
{
    // With height_ 100, the rectangle (10, 0, 20, 5) starts at device row 100 - 0 - 5 = 95 and
    // covers rows 95 to 99.
    return {x, height_ - y - height, width, height};
}

void Graphics::setSize(int width, int height)
{
    width_ = width;
    height_ = height;
}

void Graphics::setForeground(int colour)
{
    foreground_ = colour;
}

void Graphics::setBackground(int colour)
{
    background_ = colour;
}

void Graphics::drawLine(int x1, int y1, int x2, int y2)
{
    const QPoint from(x1, deviceY(y1));
    const QPoint to(x2, deviceY(y2));
    // normalized() keeps the damage rectangle valid when the line runs leftwards or upwards;
    // QRect(from, to) includes both end points.
    Painting painter(*this, QRect(from, to).normalized());
    if (!painter)
        return;
    painter->setPen(QPen(colourOf(foreground_), 1));
    painter->drawLine(from, to);
}

void Graphics::drawPoint(int x, int y)
{
    const QPoint point(x, deviceY(y));
    Painting painter(*this, QRect(point, point));
    if (!painter)
        return;
    painter->setPen(QPen(colourOf(foreground_), 1));
    painter->drawPoint(point);
}

void Graphics::fillRect(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const QRect area = toDevice(x, y, width, height);
    Painting painter(*this, area);
    if (painter)
        painter->fillRect(area, colourOf(background_));
}

void Graphics::drawRect(int x, int y, int width, int height)
{
    // The top edge comes from flipping y + height, so the outline spans device rows deviceY(y +
    // height) to deviceY(y). Qt's one-pixel outline reaches one pixel past width and height, hence
    // the damage area grown by 1.
    const QRect outline(x, deviceY(y + height), width, height);
    Painting painter(*this, outline.adjusted(0, 0, 1, 1));
    if (!painter)
        return;
    painter->setPen(QPen(colourOf(foreground_), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(outline);
}

void Graphics::drawFrame(int x, int y, int width, int height, int a, int b)
{
    if (width <= 0 || height <= 0)
        return;
    // Opening the painter here lets the four drawLine calls below share it and report their damage
    // as one rectangle.
    Painting painter(*this, toDevice(x, y, width, height));
    if (!painter)
        return;
    const int right = x + width - 1;
    const int top = y + height - 1;
    // drawLine reads foreground_ directly, so the colour is swapped in place and the caller's
    // colour restored afterwards.
    const int saved = foreground_;
    foreground_ = a;
    drawLine(x, y, x, top);
    drawLine(x, top, right, top);
    // Colour b draws last, over both ends of the right and bottom edges, so it also takes the
    // top-right and bottom-left corners that colour a had drawn.
    foreground_ = b;
    drawLine(right, top, right, y);
    drawLine(right, y, x, y);
    foreground_ = saved;
}

void Graphics::drawBevelFrame(int x, int y, int width, int height, bool raised)
{
    // The outer painting makes drawFrame and the two points share one painter. In bottom-up
    // coordinates, (x + width - 1, y + height - 1) is the top-right corner and (x, y) the
    // bottom-left one.
    Painting painter(*this, toDevice(x, y, width, height));
    const int light = Palette::buttonHighlight();
    const int dark = Palette::buttonShadow();
    drawFrame(x, y, width, height, raised ? light : dark, raised ? dark : light);
    const int saved = foreground_;
    foreground_ = Palette::buttonFace();
    drawPoint(x + width - 1, y + height - 1);
    drawPoint(x, y);
    foreground_ = saved;
}

void Graphics::draw3DBox(int x, int y, int width, int height, bool raised)
{
    Painting painter(*this, toDevice(x, y, width, height));
    drawBevelFrame(x, y, width, height, raised);
    // For a 20 by 10 box the bevels are 20 by 10 and, inset by one, 18 by 8, and the fill covers
    // the 16 by 6 inside starting at (x + 2, y + 2).
    drawBevelFrame(x + 1, y + 1, width - 2, height - 2, raised);
    const int saved = background_;
    background_ = Palette::buttonFace();
    fillRect(x + 2, y + 2, width - 4, height - 4);
    background_ = saved;
}

void Graphics::drawPolygon(std::span<const Point> points)
{
    if (points.empty())
        return;
    QPolygon polygon;
    for (const Point& point : points)
        polygon << QPoint(point.x, deviceY(point.y));
    // The damage area is the polygon's bounding box in device coordinates. Pen and brush are both
    // the foreground colour, so outline and fill share one colour.
    Painting painter(*this, polygon.boundingRect());
    if (!painter)
        return;
    painter->setPen(QPen(colourOf(foreground_), 1));
    painter->setBrush(colourOf(foreground_));
    painter->drawPolygon(polygon);
}

void Graphics::drawTextRun(QPainter& painter, int x, int y, std::string_view text, bool fillCell)
{
    // Callers must have selected a font, since current_ is dereferenced unchecked. The cell's
    // width comes from the byte advance table rather than Qt's layout, so it equals textWidth.
    const Font* font = current_;
    const QString string = toQString(text);
    const int baseline = deviceY(y);
    const QRect cell(x, baseline - font->metrics.ascent, textWidth(text), font->metrics.height);
    if (fillCell)
        painter.fillRect(cell, colourOf(background_));
    painter.setFont(font->font);
    painter.setPen(colourOf(foreground_));
    painter.drawText(QPoint(x, baseline), string);
}

void Graphics::drawText(int x, int y, std::string_view text)
{
    if (!current_)
        selectDefaultFont();
    const int baseline = deviceY(y);
    // The damage rectangle is the same cell that drawTextRun fills.
    Painting painter(*this, QRect(x, baseline - current_->metrics.ascent, textWidth(text), current_->metrics.height));
    if (painter)
        drawTextRun(*painter, x, y, text, true);
}

void Graphics::drawTextOver(int x, int y, std::string_view text)
{
    if (!current_)
        selectDefaultFont();
    const int baseline = deviceY(y);
    Painting painter(*this, QRect(x, baseline - current_->metrics.ascent, textWidth(text), current_->metrics.height));
    if (painter)
        drawTextRun(*painter, x, y, text, false);
}

void Graphics::drawTextClipped(int x, int y, const Rect& clip, std::string_view text)
{
    if (!current_)
        selectDefaultFont();
    const QRect area = toDevice(clip.x, clip.y, clip.width, clip.height);
    Painting painter(*this, area);
    if (!painter)
        return;
    // save and restore keep the clip, font and pen set here from reaching later operations that
    // share this painter.
    painter->save();
    painter->setClipRect(area, Qt::IntersectClip);
    painter->fillRect(area, colourOf(background_));
    drawTextRun(*painter, x, y, text, false);
    painter->restore();
}

void Graphics::drawTextCells(int x, int y, const Rect& clip, std::string_view text, int cellWidth)
{
    if (!current_)
        selectDefaultFont();
    const QRect area = toDevice(clip.x, clip.y, clip.width, clip.height);
    Painting painter(*this, area);
    if (!painter)
        return;
    painter->save();
    painter->setClipRect(area, Qt::IntersectClip);
    painter->fillRect(area, colourOf(background_));
    painter->setFont(current_->font);
    painter->setPen(colourOf(foreground_));
    Font& font = *current_;
    // The raw font is made on first use and kept in the cached Font, so later cell drawing with
    // this font reuses it.
    if (!font.raw)
        font.raw = QRawFont::fromFont(font.font);
    const QString string = toQString(text);
    // A glyph index of 0 marks a character the face has no glyph for.
    const QList<quint32> indexes = font.raw->glyphIndexesForString(string);
    const qreal baseline = deviceY(y);
    // Glyphs of the face go in one run; a character the face lacks is drawn on its
    // own, so that the font's fallback still finds it a glyph.
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(string.size());
    positions.reserve(string.size());
    for (qsizetype i = 0; i < string.size(); ++i) {
        // With x 4 and cellWidth 8, character 3 stands at 4 + 3 * 8 = 28, whatever its advance in
        // the font.
        const QPointF origin(x + static_cast<qreal>(i) * cellWidth, baseline);
        if (i < indexes.size() && indexes[i] != 0) {
            glyphs.push_back(indexes[i]);
            positions.push_back(origin);
        } else if (!string[i].isSpace()) {
            painter->drawText(origin, QString(string[i]));
        }
    }
    if (!glyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(*font.raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        run.setUnderline(font.font.underline());
        // The positions are already absolute, so the run is drawn from the origin.
        painter->drawGlyphRun(QPointF(0, 0), run);
    }
    painter->restore();
}

std::vector<int> Graphics::textPositions(int x, std::string_view text) const
{
    // Only the first kMaxMeasured bytes are measured. With no font every boundary falls at x, so
    // the vector still has one entry per boundary.
    const std::string_view measured = text.substr(0, std::min(text.size(), kMaxMeasured));
    std::vector<int> positions;
    positions.reserve(measured.size() + 1);
    positions.push_back(x);
    if (!current_) {
        positions.resize(measured.size() + 1, x);
        return positions;
    }
    qreal advance = 0;
    for (const char byte : measured) {
        advance += current_->advances[static_cast<unsigned char>(byte)];
        // The running sum is rounded, not each advance, so errors do not pile up: advances of 7.4
        // give x + 7, x + 15, x + 22 rather than x + 7, x + 14, x + 21.
        positions.push_back(x + static_cast<int>(std::lround(advance)));
    }
    return positions;
}

int Graphics::textWidth(std::string_view text) const
{
    if (!current_)
        return 0;
    qreal advance = 0;
    for (const char byte : text)
        advance += current_->advances[static_cast<unsigned char>(byte)];
    // The same sum over the whole text without the cap, so for texts up to 2000 bytes it equals
    // the last entry of textPositions minus x.
    return static_cast<int>(std::lround(advance));
}

double Graphics::dotsPerInchY()
{
    // Fallback order: the outside painter's device, then the own device, then the primary screen,
    // then 96.
    if (external_ && external_->device())
        return external_->device()->logicalDpiY();
    if (QPaintDevice* target = device())
        return target->logicalDpiY();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInchY();
    return 96.0;
}

void Graphics::selectFont(std::string_view name, int pointSize, int alternativeWidth, int alternativeHeight,
                          int styleFlags)
{
    // Name and style must match exactly, and then either the point size must match or, when an
    // alternative width is given, both alternative dimensions must. A request that differs only in
    // point size can therefore reuse a font cached with the same alternative size.
    const auto match = std::find_if(fonts_.begin(), fonts_.end(), [&](const std::unique_ptr<Font>& font) {
        return font->name == name && font->style == styleFlags &&
               (font->pointSize == pointSize ||
                (alternativeWidth != -1 && font->alternativeWidth == alternativeWidth &&
                 font->alternativeHeight == alternativeHeight));
    });
    if (match != fonts_.end()) {
        current_ = match->get();
        return;
    }

    auto font = std::make_unique<Font>();
    font->name = std::string(name);
    font->pointSize = pointSize;
    font->alternativeWidth = alternativeWidth;
    font->alternativeHeight = alternativeHeight;
    font->style = styleFlags;
    QFont qfont(resolveFamily(toQString(name)));
    // 10 points at 96 dots per inch gives lround(10 * 96 / 72) = 13 pixels; max keeps zero or tiny
    // sizes at 1 pixel.
    qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(pointSize * dotsPerInchY() / 72.0))));
    qfont.setBold((styleFlags & FontStyle::kBold) != 0);
    qfont.setItalic((styleFlags & FontStyle::kItalic) != 0);
    qfont.setUnderline((styleFlags & FontStyle::kUnderline) != 0);
    // Without kerning and shaping a text is exactly as wide as the sum of its
    // characters, so that positions measured here match what is drawn.
    qfont.setKerning(false);
    qfont.setStyleStrategy(QFont::PreferNoShaping);
    font->font = qfont;
    const QFontMetricsF advances(qfont);
    // Each byte value goes through platform::cp1252ToUnicode before it is measured, so the table
    // is indexed by the raw bytes of the text.
    for (int byte = 0; byte < 256; ++byte)
        font->advances[static_cast<std::size_t>(byte)] =
            advances.horizontalAdvance(QChar(static_cast<char16_t>(platform::cp1252ToUnicode(static_cast<unsigned char>(byte)))));
    const QFontMetrics metrics(qfont);
    font->metrics.ascent = metrics.ascent();
    font->metrics.descent = metrics.descent();
    font->metrics.height = metrics.ascent() + metrics.descent();
    font->metrics.lineHeight = metrics.lineSpacing();
    font->metrics.averageCharWidth = metrics.averageCharWidth();
    font->metrics.spaceWidth = metrics.horizontalAdvance(QLatin1Char(' '));
    font->metrics.overhang = 0;
    current_ = font.get();
    // New fonts go to the front and none is ever removed. current_ stays valid when the vector
    // reallocates, because each Font lives in its own unique_ptr.
    fonts_.insert(fonts_.begin(), std::move(font));
}

void Graphics::selectBold()
{
    if (!current_)
        selectDefaultFont();
    // selectFont may insert into fonts_, but the Font itself does not move, so this reference and
    // the name passed from it stay valid during the call.
    const Font& font = *current_;
    selectFont(font.name, font.pointSize, font.alternativeWidth, font.alternativeHeight,
               font.style | FontStyle::kBold);
}

void Graphics::selectDefaultFont()
{
    const QFont system = QGuiApplication::font();
    // A nonzero dialog-font setting selects Arial at 10 points in place of the desktop font.
    if (settings().dialogFontSwitch.load(std::memory_order_relaxed) != 0) {
        // Without Arial the desktop's font takes its place, at its size.
        selectFont(QFontDatabase::hasFamily(QStringLiteral("Arial")) ? "Arial" : fromQString(system.family()), 10);
        return;
    }
    // A desktop font set in pixels reports no point size, so its size is converted back: 16 pixels
    // at 96 dots per inch gives lround(16 * 72 / 96) = 12 points.
    const int pointSize = system.pointSize() > 0
                              ? system.pointSize()
                              : static_cast<int>(std::lround(system.pixelSize() * 72.0 / dotsPerInchY()));
    selectFont(fromQString(system.family()), pointSize);
}

const FontMetrics& Graphics::metrics() const
{
    // Without a font, every metric reads as zero from a shared static.
    static const FontMetrics none;
    return current_ ? current_->metrics : none;
}

void Graphics::drawBitmap(const Bitmap& bitmap, int rendering, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const QRect area = toDevice(x, y, width, height);
    Painting painter(*this, area);
    if (!painter)
        return;
    // The etched copy is computed anew on every draw. Dithering then lays Qt's Dense4Pattern in
    // the fixed shadow colour over the image, with the pattern anchored at the area's top-left
    // corner.
    if (rendering & BitmapRendering::kEtched)
        painter->drawImage(area, etched(bitmap).image());
    else
        painter->drawImage(area, bitmap.image());
    if (rendering & BitmapRendering::kDithered) {
        painter->save();
        painter->setBrushOrigin(area.topLeft());
        painter->fillRect(area, QBrush(colourOf(Palette::kFixedShadow), Qt::Dense4Pattern));
        painter->restore();
    }
}

void Graphics::drawNative(const Rect& area, const std::function<void(QPainter&)>& draw)
{
    // save and restore around the callback keep its painter state changes from reaching later
    // operations that share the painter.
    Painting painter(*this, toDevice(area.x, area.y, area.width, area.height));
    if (!painter)
        return;
    painter->save();
    draw(*painter);
    painter->restore();
}

std::vector<FontFamily> Graphics::fontFamilies()
{
    FamilyCache& cache = familyCache();
    std::lock_guard lock(cache.mutex);
    // Filled by the first call after start or after forgetFontFamilies, leaving out private
    // families. Each call returns a copy of the whole list.
    if (!cache.families) {
        std::vector<FontFamily> families;
        for (const QString& family : QFontDatabase::families()) {
            if (QFontDatabase::isPrivateFamily(family))
                continue;
            families.push_back({fromQString(family), QFontDatabase::isFixedPitch(family)});
        }
        cache.families = std::move(families);
    }
    return *cache.families;
}

std::optional<FontFamily> Graphics::findFontFamily(std::string_view name)
{
    // The loop runs over a temporary copy returned by fontFamilies, so moving the match out of it
    // is allowed.
    for (FontFamily& family : fontFamilies()) {
        if (family.name == name)
            return std::move(family);
    }
    return std::nullopt;
}

void Graphics::forgetFontFamilies()
{
    FamilyCache& cache = familyCache();
    std::lock_guard lock(cache.mutex);
    cache.families.reset();
}

std::unique_ptr<Bitmap> Graphics::loadBitmap(const std::string& path)
{
    // QFile::decodeName turns the byte path into a QString using the local file-name encoding.
    const QImage image(QFile::decodeName(path.c_str()));
    if (image.isNull())
        return nullptr;
    return std::make_unique<Bitmap>(image);
}

void Graphics::makeTransparent(Bitmap& bitmap, int colour)
{
    QImage& image = bitmap.image();
    if (image.isNull())
        return;
    // The top-left pixel is the key colour; pixels are compared with it as whole ARGB words, and
    // matches get the opaque replacement colour.
    const QRgb key = image.pixel(0, 0);
    const QRgb replacement = colourOf(colour).rgb();
    for (int row = 0; row < image.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = 0; column < image.width(); ++column) {
            if (line[column] == key)
                line[column] = replacement;
        }
    }
}

Bitmap Graphics::etched(const Bitmap& bitmap)
{
    const QImage& source = bitmap.image();
    QImage result = source.copy();
    const QRgb face = colourOf(Palette::buttonFace()).rgb();
    const QRgb shadow = colourOf(Palette::buttonShadow()).rgb();
    const QRgb highlight = colourOf(Palette::buttonHighlight()).rgb();
    const int width = source.width();
    const int height = source.height();
    for (int row = 0; row < height; ++row) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(row));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(row));
        for (int column = 0; column < width; ++column) {
            if (in[column] == face) {
                // A face pixel becomes highlight when the pixel diagonally above-left of it (the
                // previous scan line, the previous column) is not face. The test reads the source,
                // not the result, so new highlights do not spread, and the first row and column
                // stay face.
                const bool litFromAbove = row > 0 && column > 0 &&
                                          reinterpret_cast<const QRgb*>(source.constScanLine(row - 1))[column - 1] != face;
                out[column] = litFromAbove ? highlight : face;
            } else {
                out[column] = shadow;
            }
        }
    }
    return Bitmap(result);
}

}  // namespace zav
