// What the view window's paint costs: a full 1200 x 900 pane in the middle of a
// generated C-like file, with and without syntax colouring, and the row a one-line
// scroll uncovers. Runs without a display (offscreen).

#include "bench/support/CLikeSource.h"
#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "commands/BuiltinCommands.h"
#include "state/EditorSettings.h"
#include "syntax/SyntaxCommands.h"
#include "syntax/SyntaxReader.h"
#include "syntax/ViewColoring.h"
#include "toolkit/BmpGraphics.h"
#include "toolkit/Toolkit.h"
#include "view/AsciiView.h"
#include "view/HeadlessHolder.h"
#include "view/window/ViewWindow.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace zav;

constexpr int kWidth = 1200;
constexpr int kHeight = 900;
constexpr std::size_t kTextSize = 10'000'000;

// One pane on one file for every benchmark of the program.
struct Pane {
    Pane()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QApplication>(argc, argv);
        toolkit = std::make_unique<Toolkit>();
        enterBuiltinCommands();
        registerSyntaxCommands();
        readSyntaxFile(std::string(ZAV_PROGRAM_DIR) + std::string(kSyntaxFileName));
        {
            WriteAccess access(buffer);
            buffer.insertText(access.slot(), 0, bench::sampleSource(kTextSize, false), kSilentEdit);
        }
        window = std::make_unique<ViewWindow>(nullptr, 0, 0, kWidth, kHeight);
        view = std::make_unique<AsciiView>(&holder, buffer, nullptr, window->metrics());
        coloring = std::make_unique<ViewColoring>(*view);
        window->setView(view.get());
        window->scrollToLine(view->lineCount() / 2);
    }

    static inline int argc = 1;
    static inline char name[] = "bench_window";
    static inline char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> application;
    std::unique_ptr<Toolkit> toolkit;
    TextBuffer buffer{"/generated/sample.c"};
    HeadlessHolder holder;
    std::unique_ptr<ViewWindow> window;
    std::unique_ptr<AsciiView> view;
    std::unique_ptr<ViewColoring> coloring;
};

Pane& pane()
{
    static Pane instance;
    return instance;
}

void FullRepaint(benchmark::State& state)
{
    Pane& p = pane();
    settings().syntaxhighlight.store(static_cast<int>(state.range(0)));
    BmpGraphics surface(kWidth, kHeight);
    for (auto _ : state)
        p.window->paint(Rect{0, 0, kWidth, kHeight}, surface);
    settings().syntaxhighlight.store(1);
}
BENCHMARK(FullRepaint)->ArgName("coloured")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The row a one-line scroll uncovers at the bottom.
void OneLineScrollRow(benchmark::State& state)
{
    Pane& p = pane();
    BmpGraphics surface(kWidth, kHeight);
    const int row = p.window->lineHeight();
    for (auto _ : state)
        p.window->paint(Rect{0, 0, kWidth, row}, surface);
}
BENCHMARK(OneLineScrollRow)->Unit(benchmark::kMicrosecond);

}  // namespace
