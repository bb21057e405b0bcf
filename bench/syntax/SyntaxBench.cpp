// Colouring on a generated 100 MB C-like file with the installed C definition,
// next to what loading that file costs in the same run:
//   BM_Load            loading the file into a buffer (the peer of BM_BuildRegions)
//   BM_BuildRegions    the comment regions of the whole buffer: 0 in C, 1 in Lua
//                      (whose "[[" : "]]" comments never occur in this file)
//   BM_ComputeRuns     the colours of one 120-character line
//   BM_TypeCharacter   keeping the regions after one typed character (and after
//                      taking it back): 0 in code, 1 inside a block comment
//   BM_TypeCommentOpener  the same for a comment opener typed at the top of the
//                      file: 0 "/*" in C, which the file's first "*/" closes;
//                      1 "[[" in Lua, which nothing closes, so the whole file
//                      becomes one comment and back (the peer: BM_BuildRegions/1)
// BM_BuildRegions also reports its time as a multiple of the last BM_Load.
#include "base/HeadlessUserInterface.h"
#include "buffer/BufferAccess.h"
#include "buffer/BufferLoader.h"
#include "buffer/TextBuffer.h"
#include "platform/FileContents.h"
#include "syntax/BufferTextSource.h"
#include "syntax/LineColorizer.h"
#include "syntax/RegionList.h"
#include "syntax/SyntaxList.h"
#include "syntax/SyntaxReader.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include <time.h>
#include <unistd.h>

namespace zav {
namespace {

constexpr std::size_t kFileSize = 100 * 1000 * 1000;

// A line of a C-like program; every so often a block comment of a few lines,
// line comments, and strings that hold comment brackets.
std::string sourceLines(std::mt19937& random)
{
    static const char* const kStatements[] = {
        "int value_%u = compute(%u, buffer[%u]);",
        "if (count > %u && table[%u] != 0) {",
        "}",
        "return result + offset * %u;",
        "for (int i = 0; i < %u; ++i) total += data[i] ^ %u;",
        "static const char* name = \"entry /* %u */\";",
        "",
    };
    char line[256];
    std::snprintf(line, sizeof line, kStatements[random() % std::size(kStatements)], random() % 1000,
                  random() % 100, random() % 10000);
    std::string text(static_cast<std::size_t>(random() % 4) * 4, ' ');
    text += line;
    if (random() % 5 == 0)
        text += " // plain comment";
    text += '\n';
    if (random() % 40 == 0)
        text += "/*\n * Describes what follows, over a few lines.\n * Nothing in it is code.\n */\n";
    return text;
}

struct SampleFile {
    std::string path;
    SampleFile()
    {
        path = (std::filesystem::temp_directory_path() / "zav-bench-syntax.c").string();
        std::mt19937 random(7);
        std::string text;
        while (text.size() < kFileSize)
            text += sourceLines(random);
        text.resize(kFileSize);
        std::ofstream(path, std::ios::binary) << text;
    }
    ~SampleFile() { ::unlink(path.c_str()); }
};

const std::string& sampleFile()
{
    static SampleFile file;
    return file.path;
}

const SyntaxList& installedLanguages()
{
    static SyntaxList list;
    static const bool read = [] {
        const auto contents = platform::readFileContents(std::string(ZAV_SOURCE_DATA_DIR) + "zav.syn", 1 << 20);
        return !SyntaxReader(list, " \t,.;:+-*/\"'/(){}[]<>").read(contents.value_or("")).has_value();
    }();
    if (!read)
        std::abort();
    return list;
}

// 0: C, 1: Lua.
const Syntax& language(std::int64_t which)
{
    const Syntax* syntax = installedLanguages().findByName(which == 0 ? "C" : "Lua");
    if (!syntax)
        std::abort();
    return *syntax;
}

const Syntax& cLanguage()
{
    return language(0);
}

// Keeps loader reports off the benchmark's output.
struct QuietUserInterface {
    std::ostringstream sink;
    HeadlessUserInterface ui{sink};
    QuietUserInterface() { setUserInterface(&ui); }
    ~QuietUserInterface() { setUserInterface(nullptr); }
};

std::unique_ptr<TextBuffer> loadFile()
{
    QuietUserInterface quiet;
    auto buffer = std::make_unique<TextBuffer>(sampleFile());
    BufferLoader loader(*buffer, sampleFile(), nullptr);
    loader.load();
    return buffer;
}

// The file loaded once for the benchmarks that work on it, with its regions in C
// and in Lua.
struct Loaded {
    std::unique_ptr<TextBuffer> buffer = loadFile();
    RegionList regions;
    RegionList luaRegions;
    Loaded()
    {
        ReadAccess access(*buffer);
        BufferTextSource text(*buffer, access.slot());
        regions.build(cLanguage(), text);
        luaRegions.build(language(1), text);
    }
};

Loaded& loaded()
{
    static Loaded instance;
    return instance;
}

double lastLoadSeconds = 0;

void BM_Load(benchmark::State& state)
{
    sampleFile();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto buffer = loadFile();
        lastLoadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        buffer.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

void BM_BuildRegions(benchmark::State& state)
{
    TextBuffer& buffer = *loaded().buffer;
    const Syntax& c = language(state.range(0));
    RegionList regions;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ReadAccess access(buffer);
        BufferTextSource text(buffer, access.slot());
        regions.build(c, text);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["regions"] = static_cast<double>(regions.count());
    if (lastLoadSeconds > 0)
        state.counters["x_load"] = seconds / lastLoadSeconds;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

void BM_ComputeRuns(benchmark::State& state)
{
    const Loaded& file = loaded();
    const std::string line =
        "    static const char* name = \"entry /* 12 */\"; if (count > 42 && table[7] != 0) return "
        "offset * 3; // plain comment ";
    std::vector<ColorCell> cells(line.size());
    const LineColorizer colorizer(cLanguage(), ColorDevice::screen, {0, 0xFFFFFF});
    const Position lineStart = file.buffer->size() / 2;
    for (auto _ : state) {
        colorizer.computeRuns(file.regions, lineStart, line, cells);
        benchmark::DoNotOptimize(cells.data());
    }
    state.counters["cells"] = static_cast<double>(line.size());
}

// The first position after at that begins a line of code (1) or lies inside a
// block comment (0).
Position placeFor(TextBuffer& buffer, Position at, bool inComment)
{
    ReadAccess access(buffer);
    const RegionList& regions = loaded().regions;
    if (inComment) {
        const Region region = regions.at(regions.firstEndingAfter(at));
        return region.start + region.openLength + 3;
    }
    for (Position p = at; p < buffer.size(); ++p) {
        if (buffer.charAt(access.slot(), p - 1) == '\n' && buffer.charAt(access.slot(), p) == ' ')
            return p;
    }
    return at;
}

// The processor time of the calling thread, in seconds: on a shared machine the
// wall-clock times of short operations mostly measure waiting for a core.
double threadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Types text at one place and takes it back, timing only the upkeep of the regions:
// the time is the typing's (wall clock), cpu_us its processor time, undo_us the
// taking back's wall-clock time.
void typeAndUndo(benchmark::State& state, const Syntax& c, RegionList& regions, Position at,
                 std::string_view typed)
{
    Loaded& file = loaded();
    TextBuffer& buffer = *file.buffer;
    const auto length = static_cast<Position>(typed.size());
    double undoSeconds = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        double seconds = 0;
        {
            WriteAccess access(buffer);
            buffer.insertText(access.slot(), at, typed, kSilentEdit);
            BufferTextSource text(buffer, access.slot());
            const double cpuStart = threadSeconds();
            const auto start = std::chrono::steady_clock::now();
            regions.inserted(c, text, at, length);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            cpuSeconds += threadSeconds() - cpuStart;
        }
        {
            WriteAccess access(buffer);
            buffer.removeText(access.slot(), at, length, kSilentEdit);
            BufferTextSource text(buffer, access.slot());
            const auto start = std::chrono::steady_clock::now();
            regions.deleted(c, text, at, length);
            undoSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.SetIterationTime(seconds);
    }
    // Taking the text back again, in microseconds per iteration.
    state.counters["undo_us"] = undoSeconds * 1e6 / static_cast<double>(state.iterations());
    state.counters["cpu_us"] = cpuSeconds * 1e6 / static_cast<double>(state.iterations());
}

void BM_TypeCharacter(benchmark::State& state)
{
    Loaded& file = loaded();
    const Position at = placeFor(*file.buffer, file.buffer->size() / 2, state.range(0) != 0);
    typeAndUndo(state, cLanguage(), file.regions, at, "x");
}

void BM_TypeCommentOpener(benchmark::State& state)
{
    Loaded& file = loaded();
    if (state.range(0) == 0)
        typeAndUndo(state, cLanguage(), file.regions, 0, "/*");
    else
        typeAndUndo(state, language(1), file.luaRegions, 0, "[[");
}

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BuildRegions)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ComputeRuns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeCharacter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_TypeCommentOpener)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace zav
