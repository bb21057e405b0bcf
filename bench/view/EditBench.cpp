// What editing through Z commands costs on a 100 MB file: 100 000 command
// strings "jumpToPosition(P); insertString(\"x\");" at scattered positions (in
// order through the file, as a search-and-edit script makes them), each run on
// a headless control as its own command string, then as many "undo();". The
// peer makes the same edits straight on the buffer: the difference is the
// price of the language, the executor chain and the view.
#include "view/HeadlessControl.h"

#include "commands/BuiltinCommands.h"

#include "BigText.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace zav {
namespace {

constexpr int kEdits = 100'000;

// Ascending positions spread over the whole text.
std::vector<Position> scatteredPositions(Position size)
{
    std::vector<Position> positions;
    std::mt19937 random(17);
    const Position step = size / kEdits;
    for (int i = 0; i < kEdits; ++i)
        positions.push_back(i * (step + 1) + static_cast<Position>(random() % static_cast<std::uint32_t>(step)));
    return positions;
}

void BM_InsertThroughCommandsThenUndoAll(benchmark::State& state)
{
    enterBuiltinCommands();
    const auto buffer = bench::bigBuffer();
    const std::vector<Position> positions = scatteredPositions(buffer->size());
    HeadlessControl control(*buffer, false);
    for (auto _ : state) {
        for (const Position p : positions)
            control.run("jumpToPosition(" + std::to_string(p) + "); insertString(\"x\");");
        for (int i = 0; i < kEdits; ++i)
            control.run("undo();");
    }
    state.counters["commands"] = benchmark::Counter(2.0 * kEdits, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_InsertThroughCommandsThenUndoAll)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PeerInsertOnTheBufferThenUndoAll(benchmark::State& state)
{
    const auto buffer = bench::bigBuffer();
    const std::vector<Position> positions = scatteredPositions(buffer->size());
    for (auto _ : state) {
        for (const Position p : positions) {
            WriteAccess access(*buffer);
            buffer->insertText(access.slot(), p, "x");
        }
        for (int i = 0; i < kEdits; ++i)
            buffer->undo();
    }
}
BENCHMARK(BM_PeerInsertOnTheBufferThenUndoAll)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zav
