#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zav {

class BufferLoader;
class ProgressDisplay;
class TextBuffer;

// The loads the main windows run on threads of their own: opening a file in a new
// tab, reloading one that changed on disk. A load may outlive the tab and the
// window that started it (the loader keeps its buffer); the program waits for the
// loads still running before it takes the windows' toolkit down.
//
// User-interface thread only.
class BackgroundLoads {
public:
    BackgroundLoads() = default;
    BackgroundLoads(const BackgroundLoads&) = delete;
    BackgroundLoads& operator=(const BackgroundLoads&) = delete;
    ~BackgroundLoads();

    // Starts loading (or reloading) the file into the buffer; without a thread the
    // load runs here. The progress display must outlive the load.
    void start(TextBuffer& buffer, std::string fileName, ProgressDisplay* progress, bool reload);
    // Waits until every load has ended, handling what the loads ask of this
    // thread meanwhile.
    void waitForAll();
    std::size_t running();

private:
    void forgetFinished();

    std::vector<std::unique_ptr<BufferLoader>> loaders_;
};

// The program's background loads.
BackgroundLoads& backgroundLoads();

}  // namespace zav
