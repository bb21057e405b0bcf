/*
 * Draws a one-line bar of sunken fields and keeps the values they show. Each setter stores its
 * value under one mutex and repaints only when the value changed. paint copies every value under
 * that mutex and then draws with no lock held, so setters on other threads never wait for drawing.
 */
#include "shell/InfoBarWindow.h"

#include "toolkit/Graphics.h"
#include "toolkit/Palette.h"

#include <algorithm>

namespace zav {

namespace {

constexpr int kMargin = 4;
constexpr int kTextInset = 4;
constexpr int kBusyColour = 0xCC0000;

}  // namespace

// The window starts one pixel high because its height depends on the font: with a default font 14
// pixels high the bar becomes 14 + 2 * 4 = 22.
InfoBarWindow::InfoBarWindow(AWindow* parent, int x, int y, int width)
    : Window(parent, "", 0, x, y, width, 1)
{
    surface().selectDefaultFont();
    barHeight_ = surface().fontHeight() + 2 * kMargin;
    setSize(width, barHeight_);
}

// repaint() is called only after the lock is released, because paint() takes the same
// non-recursive mutex; storing an equal value returns without any repaint.
template <typename T>
void InfoBarWindow::update(T& field, const T& value)
{
    {
        const std::lock_guard lock(mutex_);
        if (field == value)
            return;
        field = value;
    }
    repaint();
}

void InfoBarWindow::setStatus(std::string_view text) { update(status_, std::string(text)); }
void InfoBarWindow::setMessage(std::string_view text) { update(message_, std::string(text)); }
void InfoBarWindow::clearMessage() { update(message_, std::string()); }
void InfoBarWindow::setModifiedMark(bool modified) { update(modified_, modified); }
void InfoBarWindow::setRecording(bool recording) { update(recording_, recording); }
void InfoBarWindow::setRunning(bool running) { update(running_, running); }

std::string InfoBarWindow::status() const
{
    const std::lock_guard lock(mutex_);
    return status_;
}

std::string InfoBarWindow::message() const
{
    const std::lock_guard lock(mutex_);
    return message_;
}

bool InfoBarWindow::modifiedMark() const
{
    const std::lock_guard lock(mutex_);
    return modified_;
}

bool InfoBarWindow::recording() const
{
    const std::lock_guard lock(mutex_);
    return recording_;
}

bool InfoBarWindow::running() const
{
    const std::lock_guard lock(mutex_);
    return running_;
}

void InfoBarWindow::paint(const Rect&, Graphics& surface)
{
    std::string status;
    std::string message;
    bool modified = false;
    bool recording = false;
    bool running = false;
    {
        const std::lock_guard lock(mutex_);
        status = status_;
        message = message_;
        modified = modified_;
        recording = recording_;
        running = running_;
    }
    const int w = width();
    const int h = height();
    surface.setBackground(Palette::buttonFace());
    surface.fillRect(0, 0, w, h);
    surface.selectDefaultFont();
    surface.setForeground(0);
    // Centres the font vertically: a height of 22, a font height of 14 and a descent of 3 give (22
    // - 14) / 2 + 3 = 7.
    const int baseline = (h - surface.fontHeight()) / 2 + surface.descent();

    // Sunken fields, each with its text inset.
    int x = 0;
    // A field takes its asked width, capped at the room left and never under one pixel; x then
    // moves past it and a two-pixel gap. On a bar 300 wide, x ends at 162, then 244, then 286, and
    // the busy box gets min(20, 14) = 14.
    const auto field = [&](int fieldWidth, std::string_view text) {
        const int fw = std::max(1, std::min(fieldWidth, w - x));
        surface.drawBevelFrame(x, 1, fw, h - 2, false);
        const Rect clip{x + 1, 2, std::max(0, fw - 2), std::max(0, h - 4)};
        surface.setBackground(Palette::buttonFace());
        surface.drawTextClipped(x + kTextInset, baseline, clip, text);
        x += fw + 2;
    };
    field(kStatusWidth, status);
    field(kMarkWidth, modified ? "Modified" : "");
    field(kMarkWidth / 2, recording ? "REC" : "");
    // The busy box: filled while input waits for a running command.
    const int bw = std::min(kBusyWidth, std::max(1, w - x));
    surface.drawBevelFrame(x, 1, bw, h - 2, false);
    surface.setBackground(running ? kBusyColour : Palette::buttonFace());
    surface.fillRect(x + 2, 3, std::max(0, bw - 4), std::max(0, h - 6));
    x += bw + 2;
    // The message field is drawn only while room remains, so in the 300-pixel example it is left
    // out.
    if (x < w)
        field(w - x, message);
}

}  // namespace zav
