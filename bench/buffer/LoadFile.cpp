// Opens one file the way the editor does (a buffer named after it, filled by a
// loader on its own thread while the opener waits for loaded()) and exits: the
// whole-process cost of loading, to be timed from outside beside programs that
// read the same file.
//
//     bench_load_file FILE                     load FILE, print its bytes and lines
//     bench_load_file --generate FILE BYTES    write a C-like sample text of BYTES
//     bench_load_file --generate-utf8 FILE BYTES   the same in UTF-8 with a mark
#include "bench/support/CLikeSource.h"

#include "buffer/BufferLoader.h"
#include "buffer/LoadObserver.h"
#include "buffer/TextBuffer.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace {

class LoadWaiter : public zav::LoadObserver {
public:
    void loaded(bool, bool) override
    {
        std::lock_guard lock(mutex_);
        done_ = true;
        changed_.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return done_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
};

int load(const std::string& file)
{
    auto buffer = std::make_unique<zav::TextBuffer>(file);
    LoadWaiter waiter;
    buffer->addLoadObserver(&waiter);
    zav::startBufferLoader(*buffer, file, nullptr, false);
    waiter.wait();
    buffer->removeLoadObserver(&waiter);
    std::printf("%d bytes, %d lines\n", buffer->size(), buffer->newlineCount() + 1);
    return 0;
}

int generate(const std::string& file, const char* bytes, bool utf8)
{
    const std::size_t size = std::strtoull(bytes, nullptr, 10);
    std::ofstream out(file, std::ios::binary);
    out << zav::bench::sampleSource(size, utf8);
    return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2)
        return load(argv[1]);
    if (argc == 4 && (std::string_view(argv[1]) == "--generate" || std::string_view(argv[1]) == "--generate-utf8"))
        return generate(argv[2], argv[3], std::string_view(argv[1]) == "--generate-utf8");
    std::fprintf(stderr, "usage: %s FILE | --generate[-utf8] FILE BYTES\n", argv[0]);
    return 2;
}
