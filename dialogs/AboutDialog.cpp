/*
 * Shows the about box: an AboutWindow paints the picture, the name and the lines from lines() on
 * white, above a strip that holds a centred OK button. Pressing OK ends the modal run with 1.
 * open() builds the dialog on the stack and runs it. formatRunningTime turns the start time handed
 * in and the current time into the last line.
 */
#include "dialogs/AboutDialog.h"

#include "app/Version.h"
#include "state/StringTable.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Graphics.h"
#include "toolkit/Palette.h"

#include <algorithm>

namespace zav {

namespace {

constexpr int kTitleString = 206;
constexpr int kOkString = 8;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 30;
constexpr int kPictureBottom = 35;
constexpr std::string_view kName = "Zav";
constexpr std::string_view kDescription = "A programmer's text editor";

}  // namespace

// The picture and the text, on white.
class AboutDialog::AboutWindow : public Window {
public:
    AboutWindow(AboutDialog& dialog, const std::string& pictureFile)
        : Window(&dialog, "", 0, 0, kButtonStrip, kWidth, kHeight - kButtonStrip),
          dialog_(dialog),
          picture_(Graphics::loadBitmap(pictureFile))
    {
    }

    void paint(const Rect& area, Graphics& g) override
    {
        g.setBackground(Palette::kWhite);
        g.fillRect(area.x, area.y, area.width, area.height);
        if (picture_)
            g.drawBitmap(*picture_, BitmapRendering::kNormal, 0, kPictureBottom, picture_->width(), picture_->height());
        // The name, large, beside the mark at the top of the picture.
        g.selectFont("Sans", 26, -1, -1, FontStyle::kBold);
        // Without the picture, the name is drawn in a fixed colour instead of white, so it still
        // shows on the white background.
        g.setForeground(picture_ ? Palette::kWhite : 0x1F4E8C);
        g.drawTextOver(120, height() - 20 - g.fontHeight() + g.descent(), kName);

        g.selectFont("Courier", 8);
        const std::vector<std::string> text = dialog_.lines(std::time(nullptr));
        const int lineHeight = g.fontHeight();
        // Lines at fixed rows from the bottom: version, description; the running time
        // at the very bottom in the shadow colour.
        const int rows[] = {8, 7, 0};
        // The loop stops at the shorter of the lines and the rows. lines() gives three, so the
        // running time lands on row 0 and is the line drawn in the shadow colour.
        for (std::size_t i = 0; i < text.size() && i < std::size(rows); ++i) {
            g.setForeground(i + 1 == text.size() ? Palette::buttonShadow() : 0x000000);
            g.drawTextOver(10, 5 + rows[i] * lineHeight + g.descent(), text[i]);
        }
    }

private:
    AboutDialog& dialog_;
    std::unique_ptr<Bitmap> picture_;
};

// The picture window covers the area above the button strip, from kButtonStrip up to kHeight. OK
// is centred at (360 - 100) / 2 = 130.
AboutDialog::AboutDialog(AWindow* owner, const std::string& programDirectory, std::time_t startTime)
    : Dialog(owner, lookupString(kTitleString), DialogStyle::kClientSize | DialogStyle::kModal | DialogStyle::kCentred,
             0, 0, kWidth, kHeight),
      startTime_(startTime),
      about_(std::make_unique<AboutWindow>(*this, programDirectory + std::string(kPictureFile))),
      ok_(this, lookupString(kOkString), ButtonStyle::kDefault, (kWidth - kButtonWidth) / 2, 10, kButtonWidth,
          kButtonHeight)
{
    about_->layoutModes() = {0, 0, 2, 2};
    ok_.layoutModes() = {1, 2, 0, 0};
    ok_.addButtonListener(this);
    showChildren();
    setAnchored(1);
    const Point centre = centreOverOwner();
    setPosition(centre.x, centre.y);
}

// Defined here, where AboutWindow is a complete type, so the unique_ptr member can delete it.
AboutDialog::~AboutDialog() = default;

std::vector<std::string> AboutDialog::lines(std::time_t now) const
{
    return {std::string(kName) + " " + kVersion, std::string(kDescription), formatRunningTime(startTime_, now)};
}

void AboutDialog::buttonEvent(const ButtonEvent&)
{
    endDialog(1);
}

void AboutDialog::open(AWindow* owner, const std::string& programDirectory, std::time_t startTime)
{
    // The dialog lives on the stack; run() blocks until buttonEvent ends it.
    AboutDialog dialog(owner, programDirectory, startTime);
    dialog.run();
}

std::string formatRunningTime(std::time_t start, std::time_t now)
{
    // A start later than now counts as zero seconds. Example: 90061 seconds give 1501 minutes, so
    // 1501 / 1440 = 1 day, 1501 / 60 % 24 = 1 h and 1501 % 60 = 1 m; leftover seconds are dropped.
    const long long seconds = std::max<long long>(0, static_cast<long long>(now - start));
    const long long minutes = seconds / 60;
    return "Time running: " + std::to_string(minutes / (24 * 60)) + " days " + std::to_string(minutes / 60 % 24) + " h " +
           std::to_string(minutes % 60) + " m";
}

}  // namespace zav
