// Search and replace on a generated 100 MB C-like file, each beside the program
// a user would otherwise run on the same file in the same run:
//   a literal search that finds nothing        beside grep -c
//   replacing "buffer" by "BUFFER" and saving  beside sed -i and vim -es
//   the pattern :a+_(:n+) over the whole file  beside grep -cE '[a-zA-Z]+_[0-9]+'
// The editor's figures are the work alone on a loaded buffer (the load is timed
// by bench_loading); the peers' figures are whole processes, their start-up and
// reading of the file included.
#include "base/HeadlessUserInterface.h"
#include "bench/support/CLikeSource.h"
#include "buffer/BufferAccess.h"
#include "buffer/BufferLoader.h"
#include "buffer/BufferSaving.h"
#include "buffer/TextBuffer.h"
#include "script/Evaluator.h"
#include "search/FindReplace.h"
#include "search/GrepSearch.h"
#include "search/LiteralSearcher.h"
#include "search/ViewSearchTarget.h"
#include "state/EditorSettings.h"
#include "view/AsciiView.h"
#include "view/FixedCellMetrics.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zav {
namespace {

constexpr std::size_t kFileSize = 100 * 1000 * 1000;

// The file, made on first use and removed when the program ends, with a copy
// for the programs that change it.
struct SampleFile {
    std::string path = (std::filesystem::temp_directory_path() / "zav-bench-search.c").string();
    std::string copy = path + ".copy";

    SampleFile()
    {
        std::mt19937 random(42);
        std::string text;
        while (text.size() < kFileSize)
            text += bench::cLikeLine(random, false);
        text.resize(kFileSize);
        std::ofstream(path, std::ios::binary) << text;
    }
    ~SampleFile()
    {
        ::unlink(path.c_str());
        ::unlink(copy.c_str());
        ::unlink((path + ".out").c_str());
    }
    void freshCopy() const { std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing); }
};

const SampleFile& sample()
{
    static const SampleFile file;
    return file;
}

struct QuietUserInterface {
    std::ostringstream sink;
    HeadlessUserInterface ui{sink};
    QuietUserInterface() { setUserInterface(&ui); }
    ~QuietUserInterface() { setUserInterface(nullptr); }
};

std::unique_ptr<TextBuffer> loadFile(const std::string& path)
{
    auto buffer = std::make_unique<TextBuffer>(path);
    BufferLoader loader(*buffer, path, nullptr);
    loader.load();
    return buffer;
}

TextBuffer& loadedSample()
{
    static QuietUserInterface quiet;
    static const std::unique_ptr<TextBuffer> buffer = loadFile(sample().path);
    return *buffer;
}

// The output goes to a file, not to /dev/null: grep stops at the first match when
// it sees its output thrown away.
// Besides the wall time, the peer's processor time (user and system, from the
// kernel's account of finished children) goes into the counter cpu_ms, to be
// set against the editor's CPU column when the machine is busy.
double childSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void runPeer(benchmark::State& state, const std::string& command, bool onFreshCopy)
{
    const std::string line = command + " > '" + sample().path + ".out' 2>&1";
    double cpu = 0;
    for (auto _ : state) {
        if (onFreshCopy) {
            state.PauseTiming();
            sample().freshCopy();
            state.ResumeTiming();
        }
        const double before = childSeconds();
        // grep -c exits with 1 when it counts nothing.
        const int status = std::system(line.c_str());
        cpu += childSeconds() - before;
        if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
            state.SkipWithError(command.c_str());
    }
    state.counters["cpu_ms"] = 1000 * cpu / static_cast<double>(state.iterations());
}

// --- A literal search that finds nothing -----------------------------------------------

void BM_GrepCountNothing(benchmark::State& state)
{
    runPeer(state, "grep -c 'notInThisFile' '" + sample().path + "'", false);
}

void BM_LiteralSearchNothing(benchmark::State& state)
{
    TextBuffer& buffer = loadedSample();
    const LiteralSearcher searcher("notInThisFile", {false, false, settings().standarddelim.get()});
    for (auto _ : state) {
        ReadAccess access(buffer);
        if (searcher.forward(buffer, access.slot(), 0, buffer.size()))
            state.SkipWithError("found what is not there");
    }
}

// --- Replacing and saving ----------------------------------------------------------------

void BM_SedReplace(benchmark::State& state)
{
    runPeer(state, "sed -i 's/buffer/BUFFER/g' '" + sample().copy + "'", true);
}

void BM_VimReplace(benchmark::State& state)
{
    runPeer(state, "vim -es -u NONE -i NONE -c '%s/buffer/BUFFER/g' -c wq '" + sample().copy + "'", true);
}

void BM_ReplaceAndSave(benchmark::State& state)
{
    QuietUserInterface quiet;
    const int oldBackups = settings().backupfiles.exchange(0);
    FixedCellMetrics metrics;
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto buffer = loadFile(sample().path);
        buffer->setName(sample().copy);
        auto view = std::make_unique<AsciiView>(nullptr, *buffer, nullptr, metrics);
        Evaluator evaluator(*view);
        ViewSearchTarget target(*view, evaluator);
        state.ResumeTiming();
        replaced = replaceText(target, "buffer", "BUFFER", SearchOptions::parse("nad")).count;
        if (saveBuffer(*buffer) != 0)
            state.SkipWithError("save failed");
        state.PauseTiming();
        view.reset();
        buffer.reset();
        state.ResumeTiming();
    }
    settings().backupfiles = oldBackups;
    state.counters["replacements"] = replaced;
}

// --- A pattern over the whole file -------------------------------------------------------

void BM_GrepCountPattern(benchmark::State& state)
{
    runPeer(state, "grep -cE '[a-zA-Z]+_[0-9]+' '" + sample().path + "'", false);
}

void BM_PatternSearch(benchmark::State& state)
{
    TextBuffer& buffer = loadedSample();
    GrepSearch search = GrepSearch::compile(":a+_(:n+)");
    int matches = 0;
    for (auto _ : state) {
        ReadAccess access(buffer);
        matches = 0;
        for (Position start = 0, end = buffer.size(); search.search(buffer, access.slot(), start, end);
             start = end, end = buffer.size())
            ++matches;
    }
    state.counters["matches"] = matches;
}

BENCHMARK(BM_GrepCountNothing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_LiteralSearchNothing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SedReplace)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_VimReplace)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReplaceAndSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_GrepCountPattern)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PatternSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace zav
