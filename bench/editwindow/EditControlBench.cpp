// What the user waits for in an edit control, offscreen, on a generated C-like file
// (ZAV_BIG_FILE, by default /tmp/big.c; make it with
// `bench_load_file --generate /tmp/big.c 100000000`):
// - a keystroke in the middle of the file until its line is painted again: the key
//   event, the key bindings, the command queue's thread, the insertion, the
//   repaint request and the paint; median and 99th percentile over 1000 keys;
// - opening the file in an edit control until the first paint, beside the load
//   alone on the same thread.

#include "buffer/BufferLoader.h"
#include "buffer/BufferRegistry.h"
#include "buffer/TextBuffer.h"
#include "commands/BuiltinCommands.h"
#include "syntax/SyntaxCommands.h"
#include "syntax/SyntaxReader.h"
#include "toolkit/Toolkit.h"
#include "view/AsciiView.h"
#include "editwindow/EditControl.h"
#include "editwindow/ViewWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zav;
using Clock = std::chrono::steady_clock;

constexpr int kKeystrokes = 1000;

std::string bigFile()
{
    const char* file = std::getenv("ZAV_BIG_FILE");
    return file ? file : "/tmp/big.c";
}

// The toolkit, once for the program.
struct Program {
    Program()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QApplication>(argc, argv);
        toolkit = std::make_unique<Toolkit>();
        enterBuiltinCommands();
        registerSyntaxCommands();
        readSyntaxFile(std::string(ZAV_PROGRAM_DIR) + std::string(kSyntaxFileName));
    }

    static inline int argc = 1;
    static inline char name[] = "bench_edit_control";
    static inline char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> application;
    std::unique_ptr<Toolkit> toolkit;
};

Program& program()
{
    static Program instance;
    return instance;
}

// Notes when a widget is painted while a condition holds.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget& widget, std::function<bool()> condition) : widget_(widget), condition_(std::move(condition))
    {
        widget_.installEventFilter(this);
    }
    ~PaintWatch() override { widget_.removeEventFilter(this); }

    bool painted() const { return painted_; }
    void reset() { painted_ = false; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The paint itself runs right after this filter, before processEvents returns.
        if (watched == &widget_ && event->type() == QEvent::Paint && condition_())
            painted_ = true;
        return false;
    }

private:
    QWidget& widget_;
    std::function<bool()> condition_;
    bool painted_ = false;
};

void runUntil(const PaintWatch& watch)
{
    while (!watch.painted())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool haveFile(benchmark::State& state)
{
    if (std::filesystem::exists(bigFile()))
        return true;
    state.SkipWithError(("no " + bigFile() + ": generate it with bench_load_file --generate").c_str());
    return false;
}

void BM_KeystrokeToRepaintedLine(benchmark::State& state)
{
    program();
    if (!haveFile(state))
        return;
    TextBuffer buffer(bigFile());
    BufferLoader(buffer, bigFile(), nullptr).load();
    EditControl control(nullptr, buffer, 0, 0, 1200, 900);
    control.setVisible(true);
    control.viewWindow().setFocus();
    control.textView().jumpToLine(control.textView().lineCount() / 2);
    control.executeCommand("toLineEnd();");
    QCoreApplication::processEvents();
    std::uint64_t before = 0;
    QWidget& widget = *control.viewWindow().clientHandle();
    PaintWatch watch(widget, [&] { return buffer.editCount() > before; });

    std::vector<double> milliseconds;
    milliseconds.reserve(kKeystrokes);
    for (auto _ : state) {
        for (int i = 0; i < kKeystrokes; ++i) {
            before = buffer.editCount();
            watch.reset();
            const auto start = Clock::now();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(&widget, &press);
            runUntil(watch);
            milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["p50_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
    state.counters["max_ms"] = milliseconds.back();
}
BENCHMARK(BM_KeystrokeToRepaintedLine)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenInAnEditControlUntilTheFirstPaint(benchmark::State& state)
{
    program();
    if (!haveFile(state))
        return;
    for (auto _ : state) {
        // Held by the registry, so that the loader may end after the control.
        const int owner = 0;
        TextBuffer& buffer = bufferRegistry().registerBuffer(&owner, std::make_unique<TextBuffer>(bigFile()));
        EditControl control(nullptr, buffer, 0, 0, 1200, 900);
        control.setVisible(true);
        PaintWatch watch(*control.viewWindow().clientHandle(), [&] { return control.viewsCreated(); });
        startBufferLoader(buffer, bigFile(), nullptr, false);
        runUntil(watch);
        bufferRegistry().releaseBuffers(&owner);
    }
}
BENCHMARK(BM_OpenInAnEditControlUntilTheFirstPaint)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadAlone(benchmark::State& state)
{
    program();
    if (!haveFile(state))
        return;
    for (auto _ : state) {
        TextBuffer buffer(bigFile());
        BufferLoader(buffer, bigFile(), nullptr).load();
        benchmark::DoNotOptimize(buffer.size());
    }
}
BENCHMARK(BM_LoadAlone)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
