/*
 * Keeps the desktop's button colours in atomics so that any thread can read them, while refresh
 * copies them from Qt's application palette on the user-interface thread. The text colour is not
 * taken from the palette but read from the editor settings.
 */
#include "toolkit/Palette.h"

#include "state/EditorSettings.h"

#include <QApplication>
#include <QPalette>
#include <QThread>

#include <atomic>

namespace zav {

namespace {

// These values are used until the first refresh; the starting shadow equals Palette::kFixedShadow.
std::atomic<int> face{0xCCCCCC};
std::atomic<int> highlight{0xFFFFFF};
std::atomic<int> shadow{0x828282};

int rgbOf(const QColor& colour)
{
    // Drops the alpha byte, so an opaque red 0xFFFF0000 becomes 0xFF0000.
    return static_cast<int>(colour.rgb() & 0xFFFFFF);
}

}  // namespace

int Palette::buttonFace() { return face.load(std::memory_order_relaxed); }
int Palette::buttonHighlight() { return highlight.load(std::memory_order_relaxed); }
int Palette::buttonShadow() { return shadow.load(std::memory_order_relaxed); }
int Palette::textColour() { return settings().textForeground.load(std::memory_order_relaxed); }

void Palette::refresh()
{
    // Called before the application exists or from another thread, refresh keeps the colours it
    // last stored.
    if (!qApp || QThread::currentThread() != qApp->thread())
        return;
    const QPalette palette = QApplication::palette();
    face.store(rgbOf(palette.color(QPalette::Button)), std::memory_order_relaxed);
    highlight.store(rgbOf(palette.color(QPalette::Light)), std::memory_order_relaxed);
    shadow.store(rgbOf(palette.color(QPalette::Dark)), std::memory_order_relaxed);
}

}  // namespace zav
