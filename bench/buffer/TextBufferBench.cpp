// What the editor's hot paths cost on a buffer: loading a large file (appending
// chunks), reading it byte after byte through one slot, and typing with undo.
#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <random>
#include <string>

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

namespace zav {
namespace {

constexpr Position kLoadChunk = 5164;  // the loader's chunk size
constexpr Position kHundredMegabytes = 100 * 1000 * 1000;

// Bytes that look like source text: lines of varying length.
std::string sampleText(std::size_t length)
{
    std::mt19937 random(42);
    std::string text;
    text.reserve(length);
    while (text.size() < length) {
        const int lineLength = static_cast<int>(random() % 100);
        for (int i = 0; i < lineLength && text.size() + 1 < length; ++i)
            text += static_cast<char>(' ' + random() % 95);
        text += '\n';
    }
    text.resize(length);
    return text;
}

// This thread's processor time: the machine is shared, so wall-clock figures
// swing with other work while these do not.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Appends `total` bytes at the end in loader-sized chunks, silently.
void appendInChunks(TextBuffer& buffer, const std::string& source, Position total)
{
    WriteAccess access(buffer);
    for (Position done = 0; done < total;) {
        const Position length = std::min(kLoadChunk, total - done);
        // The source repeats, shifted, so that chunks differ.
        const std::size_t from = static_cast<std::size_t>(done) % (source.size() - static_cast<std::size_t>(length));
        buffer.insertText(access.slot(), done, std::string_view(source).substr(from, static_cast<std::size_t>(length)),
                          kSilentEdit);
        done += length;
    }
}

void BM_Append100MegabytesInLoaderChunks(benchmark::State& state)
{
    const std::string source = sampleText(1 << 20);
    double heapRatio = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t heapBefore = heapInUse();
        auto buffer = std::make_unique<TextBuffer>();
        state.ResumeTiming();

        appendInChunks(*buffer, source, kHundredMegabytes);

        state.PauseTiming();
        heapRatio = static_cast<double>(heapInUse() - heapBefore) / kHundredMegabytes;
        buffer.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kHundredMegabytes);
    state.counters["heap_per_text_byte"] = heapRatio;
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_Append100MegabytesInLoaderChunks)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SequentialCharAtThroughOneSlot(benchmark::State& state)
{
    const std::string source = sampleText(1 << 20);
    TextBuffer buffer;
    appendInChunks(buffer, source, kHundredMegabytes);
    ReadAccess access(buffer);
    double seconds = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        unsigned sum = 0;
        const Position size = buffer.size();
        for (Position p = 0; p < size; ++p)
            sum += static_cast<unsigned char>(buffer.charAt(access.slot(), p));
        benchmark::DoNotOptimize(sum);
        seconds += cpuSeconds() - start;
    }
    const double bytes = static_cast<double>(state.iterations()) * kHundredMegabytes;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["ns_per_byte"] = seconds * 1e9 / bytes;
}
BENCHMARK(BM_SequentialCharAtThroughOneSlot)->Unit(benchmark::kMillisecond)->Iterations(3);

// A million keystrokes into a 10 MB file, each its own edit under the write lock
// and recorded for undo, at a cursor that moves on with every byte and now and
// then jumps elsewhere; then a million undos.
void BM_TypeAMillionBytesThenUndoThem(benchmark::State& state)
{
    constexpr int kKeystrokes = 1000000;
    const std::string source = sampleText(1 << 20);
    double typingSeconds = 0;
    double undoSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TextBuffer buffer;
        appendInChunks(buffer, source, 10 * 1000 * 1000);
        buffer.clearUndoHistory();
        std::mt19937 random(7);
        state.ResumeTiming();

        const double typingStart = cpuSeconds();
        Position cursor = buffer.size() / 2;
        for (int i = 0; i < kKeystrokes; ++i) {
            if (i % 2000 == 0)
                cursor = static_cast<Position>(random() % static_cast<unsigned>(buffer.size()));
            WriteAccess access(buffer);
            buffer.insertText(access.slot(), cursor, std::string_view("abcdefghij\n" + i % 11, 1));
            ++cursor;
        }
        const double undoStart = cpuSeconds();
        int undone = 0;
        while (buffer.undo())
            ++undone;
        const double end = cpuSeconds();

        typingSeconds = undoStart - typingStart;
        undoSeconds = end - undoStart;
        if (undone != kKeystrokes || buffer.size() != 10 * 1000 * 1000)
            state.SkipWithError("undo did not take every keystroke back");
    }
    state.counters["typing_s"] = typingSeconds;
    state.counters["undo_s"] = undoSeconds;
    state.counters["ns_per_keystroke"] = typingSeconds * 1e9 / kKeystrokes;
    state.counters["ns_per_undo"] = undoSeconds * 1e9 / kKeystrokes;
}
BENCHMARK(BM_TypeAMillionBytesThenUndoThem)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zav
