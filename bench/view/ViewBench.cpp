// What moving the text view's cursor costs on a 100 MB, 2.5 million-line
// buffer: a key repeat of lineDown, a jump to a nearby position, and jumps to
// arbitrary lines, which count from the nearest of three anchors. The peer is
// one walk over the whole text (counting its newlines): no move may cost that.
#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "state/EditorSettings.h"
#include "view/AsciiView.h"
#include "view/FixedCellMetrics.h"

#include "BigText.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

namespace zav {
namespace {

struct Fixture {
    std::unique_ptr<TextBuffer> buffer = bench::bigBuffer();
    FixedCellMetrics metrics;
    AsciiView view{nullptr, *buffer, nullptr, metrics};
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

// One step of a held-down arrow key, 10 000 lines from the middle of the text.
void BM_LineDownKeyRepeat(benchmark::State& state)
{
    AsciiView& view = fixture().view;
    view.jumpToLine(bench::kLines / 2);
    view.setCursorColumn(17);
    int steps = 0;
    for (auto _ : state) {
        if (++steps == 10'000) {
            state.PauseTiming();
            view.jumpToLine(bench::kLines / 2);
            steps = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(view.lineDown());
    }
}
BENCHMARK(BM_LineDownKeyRepeat);

// A jump to a position a few lines away, as a click or a search hit makes.
void BM_SetCursorNearby(benchmark::State& state)
{
    AsciiView& view = fixture().view;
    const Position middle = fixture().buffer->size() / 2;
    std::mt19937 random(3);
    for (auto _ : state)
        benchmark::DoNotOptimize(view.jumpToPosition(middle + static_cast<Position>(random() % 4000)));
}
BENCHMARK(BM_SetCursorNearby);

// A jump to an arbitrary line: it walks at most from the nearest anchor.
void BM_JumpToArbitraryLine(benchmark::State& state)
{
    AsciiView& view = fixture().view;
    std::mt19937 random(5);
    for (auto _ : state)
        benchmark::DoNotOptimize(view.jumpToLine(1 + static_cast<Position>(random() % bench::kLines)));
}
BENCHMARK(BM_JumpToArbitraryLine)->Unit(benchmark::kMillisecond);

// A jump to an arbitrary position, which must find the position's line.
void BM_SetCursorArbitrary(benchmark::State& state)
{
    AsciiView& view = fixture().view;
    const auto size = static_cast<std::uint32_t>(fixture().buffer->size());
    std::mt19937 random(9);
    for (auto _ : state)
        benchmark::DoNotOptimize(view.jumpToPosition(static_cast<Position>(random() % size)));
}
BENCHMARK(BM_SetCursorArbitrary)->Unit(benchmark::kMillisecond);

// The peer: one walk over the whole text.
void BM_PeerWalkWholeText(benchmark::State& state)
{
    TextBuffer& buffer = *fixture().buffer;
    for (auto _ : state) {
        ReadAccess access(buffer);
        benchmark::DoNotOptimize(buffer.countNewlines(access.slot(), 0, buffer.size()));
    }
}
BENCHMARK(BM_PeerWalkWholeText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zav
