/*
 * Keeps the bytes at the hex cursor under a mutex so that any thread may hand them over, and
 * paints them as one framed line of text on the face colour. setBytes stores and repaints only
 * when the bytes differ, and paint reads a copy through bytes(), so drawing never holds the lock.
 */
#include "editwindow/BytesInfo.h"

#include "toolkit/Graphics.h"
#include "toolkit/Palette.h"

namespace zav {

BytesInfo::BytesInfo(AWindow* parent, int x, int y, int width, int height)
    : Window(parent, "", 0, x, y, width, height)
{
}

void BytesInfo::setBytes(const ByteValues& values)
{
    {
        const std::lock_guard lock(mutex_);
        // Only the bytes are compared: a change in any other field of ByteValues alone neither
        // stores nor repaints.
        if (values_.bytes == values.bytes)
            return;
        values_ = values;
    }
    repaint();
}

ByteValues BytesInfo::bytes() const
{
    const std::lock_guard lock(mutex_);
    return values_;
}

int BytesInfo::preferredHeight()
{
    Graphics& surface = this->surface();
    surface.selectDefaultFont();
    return surface.fontHeight() + 10;
}

void BytesInfo::paint(const Rect&, Graphics& surface)
{
    const int w = surface.width();
    const int h = surface.height();
    surface.setBackground(Palette::buttonFace());
    surface.fillRect(0, 0, w, h);
    surface.drawBevelFrame(0, 0, w, h, false);
    surface.selectDefaultFont();
    surface.setForeground(kTextColour);
    // The glyph cell reaches from descent - 1 below the baseline to ascent above it.
    const int baseline = (h - surface.fontHeight()) / 2 + surface.descent() - 1;
    // The text is clipped to the inside of the one-pixel bevel frame.
    surface.drawTextClipped(kTextIndent, baseline, Rect{1, 1, w - 2, h - 2}, bytes().text());
}

}  // namespace zav
