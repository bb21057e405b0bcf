// Loading and saving a 100 MB file, next to what `cat file > /dev/null` costs on
// the same machine in the same run: a generated C-like text (ANSI) and the same
// kind of text in UTF-8 with a mark, accents and a few characters that become
// '?'. Besides the time, each benchmark reports the peak memory it added, as a
// multiple of the file size (the resident-set high-water mark is reset before).
#include "base/HeadlessUserInterface.h"
#include "bench/support/CLikeSource.h"
#include "buffer/BufferLoader.h"
#include "buffer/BufferSaving.h"
#include "buffer/TextBuffer.h"
#include "state/EditorSettings.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include <malloc.h>
#include <unistd.h>

namespace zav {
namespace {

constexpr std::size_t kFileSize = 100 * 1000 * 1000;

// The two files, made on first use and removed when the program ends.
struct SampleFiles {
    std::string paths[2];
    ~SampleFiles()
    {
        for (const std::string& path : paths) {
            if (!path.empty())
                ::unlink(path.c_str());
        }
    }
};

const std::string& sampleFile(bool utf8)
{
    static SampleFiles files;
    std::string& path = files.paths[utf8];
    if (path.empty()) {
        path = (std::filesystem::temp_directory_path() / (utf8 ? "zav-bench-utf8.c" : "zav-bench-ansi.c")).string();
        std::ofstream(path, std::ios::binary) << bench::sampleSource(kFileSize, utf8);
    }
    return path;
}

// Resident memory in bytes: now, and the high-water mark since the last reset.
std::size_t residentBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::strtoull(line.c_str() + std::string_view(field).size(), nullptr, 10) * 1024;
    }
    return 0;
}

void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Measures the peak memory a piece of work adds over what is resident before it.
class PeakMemory {
public:
    PeakMemory()
    {
        ::malloc_trim(0);  // what earlier work freed goes back to the system first
        before_ = residentBytes("VmRSS:");
        resetPeak();
    }
    double ratioTo(std::size_t size) const
    {
        const std::size_t peak = residentBytes("VmHWM:");
        return peak > before_ ? static_cast<double>(peak - before_) / static_cast<double>(size) : 0.0;
    }

private:
    std::size_t before_ = 0;
};

// Keeps the report of replaced characters off the benchmark's output.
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

void BM_Cat(benchmark::State& state)
{
    const std::string command = "cat '" + sampleFile(state.range(0) != 0) + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cat failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

void BM_Load(benchmark::State& state)
{
    QuietUserInterface quiet;
    const std::string& path = sampleFile(state.range(0) != 0);
    double peak = 0;
    for (auto _ : state) {
        PeakMemory memory;
        auto buffer = loadFile(path);
        peak = std::max(peak, memory.ratioTo(kFileSize));
        state.PauseTiming();
        buffer.reset();
        state.ResumeTiming();
    }
    state.counters["peak_memory_x_file"] = peak;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

void BM_Save(benchmark::State& state)
{
    QuietUserInterface quiet;
    const std::string& path = sampleFile(state.range(0) != 0);
    const std::string copy = path + ".saved";
    const int oldBackups = settings().backupfiles.exchange(0);
    auto buffer = loadFile(path);
    buffer->setName(copy);
    double peak = 0;
    for (auto _ : state) {
        PeakMemory memory;
        if (saveBuffer(*buffer) != 0)
            state.SkipWithError("save failed");
        peak = std::max(peak, memory.ratioTo(kFileSize));
    }
    buffer.reset();
    ::unlink(copy.c_str());
    settings().backupfiles = oldBackups;
    state.counters["peak_memory_x_file"] = peak;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

// Argument 0: the ANSI file; 1: the UTF-8 file.
BENCHMARK(BM_Cat)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Save)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace zav
