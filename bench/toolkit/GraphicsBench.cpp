// What a view window's paint costs the drawing layer: text runs with their cells,
// character positions of a line, fonts from the cache, a window's picture painted
// and scrolled. Runs without a display (offscreen).

#include "toolkit/BmpGraphics.h"
#include "toolkit/Graphics.h"
#include "toolkit/MessageLoop.h"
#include "toolkit/Toolkit.h"
#include "toolkit/Window.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace zav;

// Creates the QApplication and the Toolkit on the first call only, since application is set from
// then on; both are static, so they live through every benchmark of the program.
void ensureToolkit()
{
    static std::unique_ptr<QApplication> application;
    static std::unique_ptr<Toolkit> toolkit;
    if (application)
        return;
    // The offscreen platform is forced only when the variable is unset, so a platform chosen by
    // the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // argc and argv are static because QApplication keeps references to them for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "bench_toolkit";
    static char* argv[] = {name, nullptr};
    application = std::make_unique<QApplication>(argc, argv);
    toolkit = std::make_unique<Toolkit>();
}

// The line every text benchmark draws or measures; items processed count its bytes.
const std::string kLine = "    for (std::size_t i = 0; i < count; ++i) total += values[i] * weight; // sum";

void DrawTextRun(benchmark::State& state)
{
    ensureToolkit();
    BmpGraphics surface(1200, 40);
    surface.selectFont("Courier", 10);
    for (auto _ : state)
        surface.drawText(0, 20, kLine);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLine.size()));
}
BENCHMARK(DrawTextRun);

// The same inside a paint, where the painter is already open.
void DrawTextRunInAPaint(benchmark::State& state)
{
    ensureToolkit();
    // The image and its painter are made once, before the loop, so only drawText is timed.
    QImage image(1200, 40, QImage::Format_RGB32);
    QPainter painter(&image);
    Graphics surface(painter, 1200, 40);
    surface.selectFont("Courier", 10);
    for (auto _ : state)
        surface.drawText(0, 20, kLine);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLine.size()));
}
BENCHMARK(DrawTextRunInAPaint);

void TextPositionsOfALine(benchmark::State& state)
{
    ensureToolkit();
    BmpGraphics surface(10, 10);
    surface.selectFont("Courier", 10);
    // DoNotOptimize keeps the positions from being discarded as unused.
    for (auto _ : state)
        benchmark::DoNotOptimize(surface.textPositions(0, kLine));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLine.size()));
}
BENCHMARK(TextPositionsOfALine);

void SelectCachedFonts(benchmark::State& state)
{
    ensureToolkit();
    BmpGraphics surface(10, 10);
    // The same three styles are selected again in each iteration, which makes three items per
    // iteration.
    for (auto _ : state) {
        surface.selectFont("Courier", 10);
        surface.selectFont("Courier", 10, -1, -1, FontStyle::kBold);
        surface.selectFont("Courier", 10, -1, -1, FontStyle::kItalic);
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(SelectCachedFonts);

// A full-screen window that paints 60 lines of text per paint, as a view does.
class TextWindow : public Window {
public:
    TextWindow() : Window(nullptr, "", 0, 0, 0, 1200, 900) {}

    void paint(const Rect& area, Graphics& surface) override
    {
        surface.selectFont("Courier", 10);
        surface.setBackground(0xFFFFFF);
        // Only the area asked for is cleared, but lines are drawn over the whole height.
        surface.fillRect(area.x, area.y, area.width, area.height);
        const int line = surface.lineHeight();
        // From the bottom up in steps of one line height; with a height of 900 and a line height
        // of 15, y runs 885, 870, ..., 0, which makes 60 lines.
        for (int y = height() - line; y >= 0; y -= line)
            surface.drawText(0, y + surface.descent(), kLine);
    }
};

void PaintAFullWindow(benchmark::State& state)
{
    ensureToolkit();
    TextWindow window;
    // Draining the messages handles the show and its first paint before the timed loop begins.
    window.show(true, false);
    drainMessages();
    for (auto _ : state) {
        // Asks for a paint of the whole window in each iteration.
        window.repaint();
        window.clientHandle()->repaint();  // paint now rather than when the loop gets to it
    }
}
BENCHMARK(PaintAFullWindow)->Unit(benchmark::kMillisecond);

void ScrollAWindowByOneLine(benchmark::State& state)
{
    ensureToolkit();
    TextWindow window;
    window.show(true, false);
    drainMessages();
    for (auto _ : state) {
        // Shifts the content by 15 over the full height, then forces the paint of what the shift
        // uncovered within the iteration.
        window.scrollVertically(15, 0, window.height());
        window.clientHandle()->repaint();
    }
}
BENCHMARK(ScrollAWindowByOneLine)->Unit(benchmark::kMillisecond);

}  // namespace
