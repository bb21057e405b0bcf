/*
 * Tests drawing onto an in-memory surface: lines, points, rectangles, bevels, polygons, fonts,
 * text cells, clipping, bitmap rendering modes, transparency, file loading and font family lists.
 * Each test builds its own BmpGraphics, sets the foreground or background colour, draws, and reads
 * the result back through bitmap(). The helpers rows and count turn pixels into strings or
 * tallies, so expected pictures can be written out literally. Coordinates count from the
 * bottom-left corner, while QImage rows count from the top.
 */
#include "tests/support/TempDirectory.h"
#include "tests/toolkit/ToolkitEnvironment.h"
#include "toolkit/Bitmap.h"
#include "toolkit/BmpGraphics.h"
#include "toolkit/Palette.h"

#include <QImage>

#include <gtest/gtest.h>

#include <set>

namespace zav {
namespace {

// Colours are packed as red, green and blue bytes in one int, the form pixel() results are
// compared against.
constexpr int kWhite = 0xFFFFFF;
constexpr int kRed = 0xFF0000;
constexpr int kBlue = 0x0000FF;
constexpr int kBlack = 0x000000;

// The pixels of a surface's bitmap as rows of characters, top row first: '#' for the
// colour asked about, '.' for anything else.
std::vector<std::string> rows(const Bitmap& bitmap, int colour)
{
    std::vector<std::string> result;
    // y = 0 is the bottom row, so counting y down from height - 1 puts the top row in the first
    // string.
    for (int y = bitmap.height() - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < bitmap.width(); ++x)
            row += bitmap.pixel(x, y) == colour ? '#' : '.';
        result.push_back(row);
    }
    return result;
}

// Tallies matching pixels over the whole bitmap, for checks where the position does not matter.
int count(const Bitmap& bitmap, int colour)
{
    int n = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            n += bitmap.pixel(x, y) == colour;
    return n;
}

TEST(GraphicsTest, ALineIncludesBothEndPoints)
{
    BmpGraphics surface(14, 3, kWhite);
    surface.setForeground(kRed);
    // From x = 0 to x = 10 inclusive is 11 pixels, all in the bottom row, which is the last
    // string.
    surface.drawLine(0, 0, 10, 0);
    EXPECT_EQ(rows(surface.bitmap(), kRed), (std::vector<std::string>{"..............", "..............",
                                                                          "###########..."}));
    surface.drawLine(13, 2, 13, 0);
    // The vertical line adds 3 pixels (y = 2, 1, 0 at x = 13) to the 11 already drawn, with no
    // overlap: 14.
    EXPECT_EQ(count(surface.bitmap(), kRed), 14);
}

TEST(GraphicsTest, PointsAndRectanglesAreCountedFromTheBottomLeft)
{
    BmpGraphics surface(7, 5, kWhite);
    surface.setBackground(kBlue);
    surface.fillRect(0, 0, 7, 5);
    // 7 x 5 = 35.
    EXPECT_EQ(count(surface.bitmap(), kBlue), 35);  // exactly the whole surface

    surface.setBackground(kWhite);
    // Covers x 0..6 and y 1..4, so only row y = 0 stays blue.
    surface.fillRect(0, 1, 7, 4);  // everything but the bottom row
    surface.setForeground(kRed);
    surface.drawPoint(0, 0);
    surface.drawPoint(6, 4);
    surface.drawRect(2, 1, 3, 2);  // corners (2, 1) and (5, 3), both included
    EXPECT_EQ(rows(surface.bitmap(), kRed), (std::vector<std::string>{"......#", "..####.", "..#..#.", "..####.",
                                                                         "#......"}));
    // Index 4 is the bottom row; (0, 0) was drawn red, so it shows '.' here.
    EXPECT_EQ(rows(surface.bitmap(), kBlue)[4], ".######");
}

TEST(GraphicsTest, BevelFramesAndBoxes)
{
    const int face = Palette::buttonFace();
    const int light = Palette::buttonHighlight();
    const int dark = Palette::buttonShadow();
    BmpGraphics surface(6, 5, kBlack);
    surface.draw3DBox(0, 0, 6, 5, true);
    const Bitmap& b = surface.bitmap();
    EXPECT_EQ(b.pixel(0, 2), light);  // left edge
    EXPECT_EQ(b.pixel(2, 4), light);  // top edge
    EXPECT_EQ(b.pixel(5, 2), dark);   // right edge
    EXPECT_EQ(b.pixel(2, 0), dark);   // bottom edge
    EXPECT_EQ(b.pixel(5, 4), face);   // top-right corner
    EXPECT_EQ(b.pixel(0, 0), face);   // bottom-left corner
    EXPECT_EQ(b.pixel(1, 2), light);  // the inner frame
    EXPECT_EQ(b.pixel(4, 2), dark);
    EXPECT_EQ(b.pixel(2, 2), face);  // the inside
    // No black left means the box covers every pixel of the 6 x 5 surface.
    EXPECT_EQ(count(b, kBlack), 0);

    // The two corners the colours share go to the second.
    surface.drawFrame(0, 0, 6, 5, kRed, kBlue);
    // Red takes the left and top edges; the top-right (5, 4) and bottom-left (0, 0) corners show
    // up in the blue picture instead.
    EXPECT_EQ(rows(b, kRed), (std::vector<std::string>{"#####.", "#.....", "#.....", "#.....", "......"}));
    EXPECT_EQ(rows(b, kBlue), (std::vector<std::string>{".....#", ".....#", ".....#", ".....#", "######"}));
}

TEST(GraphicsTest, PolygonsAreFilledAndOutlined)
{
    BmpGraphics surface(5, 5, kWhite);
    surface.setForeground(kRed);
    const Point triangle[] = {{0, 0}, {4, 0}, {0, 4}};
    // The legs lie along the bottom and left edges, so (1, 1) is inside and (4, 4) lies beyond the
    // hypotenuse x + y = 4.
    surface.drawPolygon(triangle);
    EXPECT_EQ(surface.bitmap().pixel(1, 1), kRed);
    EXPECT_EQ(surface.bitmap().pixel(4, 4), kWhite);
}

TEST(GraphicsTest, TheSameFontSelectedTwiceIsCreatedOnce)
{
    BmpGraphics surface(10, 10);
    // Counts are taken relative to this value because the surface may already have created fonts.
    const std::size_t before = surface.createdFontCount();
    surface.selectFont("Courier", 10);
    surface.selectFont("Courier", 10);
    EXPECT_EQ(surface.createdFontCount(), before + 1);
    surface.selectFont("Courier", 12);
    surface.selectFont("Courier", 10, -1, -1, FontStyle::kItalic);
    // Courier 10, Courier 12 and italic Courier 10 each need a font: 3.
    EXPECT_EQ(surface.createdFontCount(), before + 3);
    // The alternative size is a key of its own.
    surface.selectFont("Courier", 14, 7, 16);
    surface.selectFont("Courier", 15, 7, 16);
    // Sizes 14 and 15 with the same alternative size 7, 16 share one font, so the count moves from
    // 3 to only 4.
    EXPECT_EQ(surface.createdFontCount(), before + 4);
    surface.selectFont("Courier", 10);
    surface.selectBold();
    surface.selectFont("Courier", 10);
    surface.selectBold();
    // The bold Courier 10 is created on the first selectBold and reused on the second: 5.
    EXPECT_EQ(surface.createdFontCount(), before + 5);
}

TEST(GraphicsTest, AnUnknownFamilyFallsBackToAMonospaceFont)
{
    BmpGraphics surface(10, 10);
    surface.selectFont("No Such Family Anywhere", 10);
    // Narrow and wide letters taking the same width shows the fallback is fixed pitch.
    EXPECT_EQ(surface.textWidth("iiii"), surface.textWidth("WWWW"));
    EXPECT_GT(surface.fontHeight(), 0);
    EXPECT_GE(surface.lineHeight(), surface.fontHeight());
    EXPECT_GT(surface.averageCharWidth(), 0);
    EXPECT_EQ(surface.spaceWidth(), surface.textWidth(" "));
}

TEST(GraphicsTest, TheDefaultFontIsTheDesktopsFont)
{
    BmpGraphics surface(10, 10);
    surface.selectDefaultFont();
    BmpGraphics fixed(10, 10);
    fixed.selectFont("No Such Family Anywhere", 10);
    // The desktop's font is proportional here, even when its family is an alias.
    EXPECT_NE(surface.textWidth("iiii"), surface.textWidth("WWWW"));
    EXPECT_EQ(fixed.textWidth("iiii"), fixed.textWidth("WWWW"));
}

TEST(GraphicsTest, TextStandsOnItsBaselineInAFilledCell)
{
    BmpGraphics surface(80, 40, kWhite);
    surface.selectFont("Courier", 12);
    surface.setForeground(kBlack);
    surface.setBackground(kBlue);
    const int baseline = 20;
    surface.drawText(10, baseline, "Hg");
    const Bitmap& b = surface.bitmap();
    const FontMetrics& metrics = surface.metrics();
    // The last column the text covers; right + 1 is the first column outside the cell.
    const int right = 10 + surface.textWidth("Hg") - 1;
    // The cell: rows baseline - descent + 1 .. baseline + ascent, filled.
    EXPECT_EQ(b.pixel(10, baseline + metrics.ascent), kBlue);
    EXPECT_EQ(b.pixel(right, baseline - metrics.descent + 1), kBlue);
    // One row above the ascent and one row below the descent are outside the cell and keep the
    // white surface.
    EXPECT_EQ(b.pixel(10, baseline + metrics.ascent + 1), kWhite);
    EXPECT_EQ(b.pixel(10, baseline - metrics.descent), kWhite);
    EXPECT_EQ(b.pixel(right + 1, baseline + 1), kWhite);
    EXPECT_EQ(b.pixel(9, baseline + 1), kWhite);
    // 'H' stands on the row above the baseline; only 'g' reaches below it.
    int inkAbove = 0;
    int inkBelowUnderH = 0;
    const int hWidth = surface.textWidth("H");
    // Only the columns under 'H' are checked, so the descender of 'g' is not counted.
    for (int x = 10; x < 10 + hWidth; ++x) {
        // The background fills the cell, so any pixel that is not blue is ink.
        inkAbove += b.pixel(x, baseline + 1) != kBlue;
        inkBelowUnderH += b.pixel(x, baseline - 1) != kBlue;
    }
    EXPECT_GT(inkAbove, 0);
    EXPECT_EQ(inkBelowUnderH, 0);
}

TEST(GraphicsTest, ClippedTextFillsTheClipRectangleAndStaysInside)
{
    BmpGraphics surface(60, 30, kWhite);
    surface.selectFont("Courier", 12);
    surface.setForeground(kBlack);
    surface.setBackground(kBlue);
    // The rectangle spans x 5..14 and y 5..19; columns 4 and 15 lie just outside it.
    surface.drawTextClipped(0, 10, Rect{5, 5, 10, 15}, "WWWWWWWW");
    const Bitmap& b = surface.bitmap();
    EXPECT_GT(count(b, kBlack), 0);
    for (int y = 0; y < 30; ++y) {
        EXPECT_EQ(b.pixel(4, y), kWhite);
        EXPECT_EQ(b.pixel(15, y), kWhite);
    }
    // Text that starts outside the rectangle leaves it filled and nothing else drawn.
    BmpGraphics other(60, 30, kWhite);
    other.selectFont("Courier", 12);
    other.setForeground(kBlack);
    other.setBackground(kBlue);
    other.drawTextClipped(30, 10, Rect{5, 5, 10, 15}, "WWWW");
    // 10 x 15 = 150: exactly the rectangle is filled.
    EXPECT_EQ(count(other.bitmap(), kBlue), 150);
    EXPECT_EQ(count(other.bitmap(), kBlack), 0);
}

TEST(GraphicsTest, TextPositionsMatchTheDrawnWidths)
{
    BmpGraphics surface(10, 10);
    surface.selectFont("Courier", 10);
    const std::vector<int> positions = surface.textPositions(7, "abc\tdef");
    // Seven characters, tab included, give seven starts plus the end position.
    ASSERT_EQ(positions.size(), 8u);
    EXPECT_EQ(positions.front(), 7);
    EXPECT_EQ(positions.back(), 7 + surface.textWidth("abc\tdef"));
    EXPECT_EQ(positions[3] - 7, surface.textWidth("abc"));
    // 2500 characters yield 2001 positions: only the first 2000 characters get a start, plus the
    // end.
    EXPECT_EQ(surface.textPositions(0, std::string(2500, 'x')).size(), 2001u);
    // An empty string still gives the starting position.
    EXPECT_EQ(surface.textPositions(3, ""), std::vector<int>{3});
}

// A 4 x 3 bitmap in the button-face colour with one dark pixel, top-down.
Bitmap faceWithADot()
{
    // QImage row 0 is the top row, so this dot is bitmap pixel (1, 2) in bottom-left coordinates.
    Bitmap bitmap(4, 3, Palette::buttonFace());
    bitmap.image().setPixel(1, 0, qRgb(0, 0, 0));
    return bitmap;
}

TEST(GraphicsTest, TheEtchedLookIsShadowWithALightEdgeToTheLowerRight)
{
    const Bitmap etched = Graphics::etched(faceWithADot());
    const std::set<int> allowed{Palette::buttonFace(), Palette::buttonShadow(), Palette::buttonHighlight()};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(allowed.count(etched.pixel(x, y))) << x << "," << y;
    EXPECT_EQ(etched.pixel(1, 2), Palette::buttonShadow());     // the dark pixel
    // The lower right of (1, 2) is (2, 1).
    EXPECT_EQ(etched.pixel(2, 1), Palette::buttonHighlight());  // its lower right
    EXPECT_EQ(count(etched, Palette::buttonShadow()), 1);
    EXPECT_EQ(count(etched, Palette::buttonHighlight()), 1);

    BmpGraphics surface(8, 6, kWhite);
    // Stretching 4 x 3 to 8 x 6 doubles each way, so the one dark pixel becomes 2 x 2 = 4 shadow
    // pixels.
    surface.drawBitmap(faceWithADot(), BitmapRendering::kEtched, 0, 0, 8, 6);  // stretched twice
    EXPECT_EQ(count(surface.bitmap(), Palette::buttonShadow()), 4);
    // The etched rendering leaves none of the source's black.
    EXPECT_EQ(count(surface.bitmap(), kBlack), 0);
}

TEST(GraphicsTest, DitheringPutsTheFixedShadowOnEverySecondPixel)
{
    BmpGraphics surface(6, 6, kRed);
    // The 4 x 4 white bitmap covers x 1..4 and y 1..4; half of its 16 pixels become the shadow,
    // giving 8 and 8.
    surface.drawBitmap(Bitmap(4, 4, kWhite), BitmapRendering::kNormal | BitmapRendering::kDithered, 1, 1, 4, 4);
    const Bitmap& b = surface.bitmap();
    EXPECT_EQ(count(b, Palette::kFixedShadow), 8);
    EXPECT_EQ(count(b, kWhite), 8);
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 4; ++x)
            EXPECT_NE(b.pixel(x, y), b.pixel(x + 1, y));
    // Pixels outside the drawn area keep the surface colour.
    EXPECT_EQ(b.pixel(0, 0), kRed);
}

TEST(GraphicsTest, MakeTransparentReplacesTheTopLeftColour)
{
    Bitmap bitmap(3, 2, kWhite);
    bitmap.image().setPixel(2, 1, qRgb(0, 0, 0));
    Graphics::makeTransparent(bitmap, kBlue);
    // The top-left colour is white; all 5 white pixels of the 6 become blue.
    EXPECT_EQ(count(bitmap, kBlue), 5);
    // QImage row 1 is the bottom row, so the black dot is bitmap (2, 0) and is left alone.
    EXPECT_EQ(bitmap.pixel(2, 0), kBlack);
}

TEST(GraphicsTest, BitmapsLoadFromFiles)
{
    test::TempDirectory directory;
    // Both a missing file and a file whose content is not a valid image give nullptr.
    EXPECT_EQ(Graphics::loadBitmap(directory / "missing.bmp"), nullptr);
    EXPECT_EQ(Graphics::loadBitmap(directory.write("garbage.bmp", "BM not really")), nullptr);

    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(qRgb(0, 255, 0));
    // Row 2 of a 3-row QImage is the bottom row, which pixel() reads as y = 0.
    image.setPixel(0, 2, qRgb(255, 0, 0));  // the bottom-left pixel
    ASSERT_TRUE(image.save(QString::fromStdString(directory / "picture.bmp")));
    const auto bitmap = Graphics::loadBitmap(directory / "picture.bmp");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width(), 5);
    EXPECT_EQ(bitmap->height(), 3);
    EXPECT_EQ(bitmap->pixel(0, 0), kRed);
}

TEST(GraphicsTest, FontFamiliesAreListedWithTheirPitch)
{
    const std::vector<FontFamily> families = Graphics::fontFamilies();
    ASSERT_FALSE(families.empty());
    EXPECT_TRUE(std::any_of(families.begin(), families.end(), [](const FontFamily& f) { return f.fixedPitch; }));
    // Looking up a listed name returns an equal entry; an unknown name gives std::nullopt.
    EXPECT_EQ(Graphics::findFontFamily(families.front().name), families.front());
    EXPECT_EQ(Graphics::findFontFamily("No Such Family Anywhere"), std::nullopt);
}

}  // namespace
}  // namespace zav
