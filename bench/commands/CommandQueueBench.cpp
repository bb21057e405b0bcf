// A keystroke's way through an edit control's command queue: queued on one thread,
// parsed, evaluated and applied as insertString to a 100 MB buffer on the queue's
// thread. Each figure is measured side by side with the same command run directly
// on the calling thread (what the queue adds is the difference).
//
// The view that will carry insertString does not exist yet: the headless control
// of the tests inserts at its cursor into the TextBuffer itself, under the write
// lock and recorded for undo, as the view will.

#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "commands/BuiltinCommands.h"
#include "commands/KeyHandler.h"
#include "script/CommandString.h"
#include "tests/support/HeadlessControl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace zav;
using Clock = std::chrono::steady_clock;

constexpr Position kBufferSize = 100 * 1024 * 1024;
constexpr int kKeystrokes = 10'000;

// The 100 MB text, made once; the keystrokes go into its middle.
TextBuffer& bigBuffer()
{
    static TextBuffer buffer;
    static const bool filled = [] {
        const std::string line = std::string(79, 'x') + '\n';
        std::string chunk;
        while (chunk.size() < 64 * 1024)
            chunk += line;
        WriteAccess access(buffer);
        for (Position size = 0; size < kBufferSize; size += static_cast<Position>(chunk.size()))
            buffer.insertText(access.slot(), size, chunk, kSilentEdit);
        return true;
    }();
    (void)filled;
    return buffer;
}

const std::string& keystroke()
{
    static const std::string command = typedCharacterCommand('a');
    return command;
}

double microsSince(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::micro>(end - start).count();
}

// Times kKeystrokes keystrokes one after the other: each from its start until the
// time type() returns, when its insertion was done. Reports the median, the 99th
// percentile and the longest in microseconds.
template <typename Type>
void measureLatencies(benchmark::State& state, Type type)
{
    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        for (int i = 0; i < kKeystrokes; ++i) {
            const Clock::time_point start = Clock::now();
            micros.push_back(microsSince(start, type()));
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
}

// One keystroke at a time: from enqueueCommand until its insertion is done.
void BM_KeystrokeLatencyThroughQueue(benchmark::State& state)
{
    enterBuiltinCommands();
    test::HeadlessControl control(bigBuffer(), kBufferSize / 2);
    measureLatencies(state, [&control] {
        control.queue().enqueueCommand(keystroke());
        if (!control.waitIdle())
            std::abort();
        return control.lastInsert.load(std::memory_order_acquire);
    });
}
BENCHMARK(BM_KeystrokeLatencyThroughQueue)->Iterations(1)->Unit(benchmark::kMillisecond);

// The peer: the same command run on the calling thread, without a queue.
void BM_KeystrokeLatencyDirect(benchmark::State& state)
{
    enterBuiltinCommands();
    test::HeadlessControl control(bigBuffer(), kBufferSize / 2);
    measureLatencies(state, [&control] {
        executeCommandString(control, keystroke());
        return Clock::now();
    });
}
BENCHMARK(BM_KeystrokeLatencyDirect)->Iterations(1)->Unit(benchmark::kMillisecond);

// A held key: keystrokes queued as fast as they come, then drained.
void BM_HeldKeyThroughQueue(benchmark::State& state)
{
    enterBuiltinCommands();
    test::HeadlessControl control(bigBuffer(), kBufferSize / 2);
    for (auto _ : state) {
        for (int i = 0; i < kKeystrokes; ++i)
            control.queue().enqueueCommand(keystroke());
        if (!control.waitIdle())
            std::abort();
    }
    state.SetItemsProcessed(state.iterations() * kKeystrokes);
}
BENCHMARK(BM_HeldKeyThroughQueue)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeldKeyDirect(benchmark::State& state)
{
    enterBuiltinCommands();
    test::HeadlessControl control(bigBuffer(), kBufferSize / 2);
    for (auto _ : state)
        for (int i = 0; i < kKeystrokes; ++i)
            executeCommandString(control, keystroke());
    state.SetItemsProcessed(state.iterations() * kKeystrokes);
}
BENCHMARK(BM_HeldKeyDirect)->Unit(benchmark::kMillisecond)->UseRealTime();

// A recorded macro of 10 000 typed characters, replayed by recordedMacro() on the
// queue (one undo block); the recording and its compilation are set up outside
// the timing and reported as their own figure.
void BM_MacroReplay(benchmark::State& state)
{
    enterBuiltinCommands();
    test::HeadlessControl control(bigBuffer(), kBufferSize / 2);
    control.queue().enqueueCommand("startMacroRecord();");
    for (int i = 0; i < kKeystrokes; ++i)
        control.queue().enqueueCommand(keystroke());
    if (!control.waitIdle())
        std::abort();
    const Clock::time_point compileStart = Clock::now();
    control.queue().enqueueCommand("endMacroRecord();");
    if (!control.waitIdle())
        std::abort();
    state.counters["compile_ms"] = microsSince(compileStart, Clock::now()) / 1000;
    for (auto _ : state) {
        control.queue().enqueueCommand("recordedMacro();");
        if (!control.waitIdle())
            std::abort();
    }
    state.SetItemsProcessed(state.iterations() * kKeystrokes);
}
BENCHMARK(BM_MacroReplay)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
