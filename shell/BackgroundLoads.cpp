#include "shell/BackgroundLoads.h"

#include "buffer/BufferLoader.h"
#include "toolkit/MessageLoop.h"

#include <algorithm>

namespace zav {

namespace {

constexpr int kPollMs = 10;

}  // namespace

BackgroundLoads::~BackgroundLoads()
{
    // The program waited already; a load left now (a test's) only ends.
    for (const auto& loader : loaders_)
        loader->waitFinished();
}

void BackgroundLoads::start(TextBuffer& buffer, std::string fileName, ProgressDisplay* progress, bool reload)
{
    forgetFinished();
    auto loader = std::make_unique<BufferLoader>(buffer, std::move(fileName), progress,
                                                 reload ? BufferLoader::Kind::reload : BufferLoader::Kind::open);
    if (!loader->start()) {
        loader->load();
        return;
    }
    loaders_.push_back(std::move(loader));
}

void BackgroundLoads::waitForAll()
{
    for (const auto& loader : loaders_) {
        // A load tells the user of what went wrong through this thread.
        while (!loader->waitFinished(kPollMs))
            drainMessages();
    }
    loaders_.clear();
}

std::size_t BackgroundLoads::running()
{
    forgetFinished();
    return loaders_.size();
}

void BackgroundLoads::forgetFinished()
{
    std::erase_if(loaders_, [](const std::unique_ptr<BufferLoader>& loader) { return loader->waitFinished(0); });
}

BackgroundLoads& backgroundLoads()
{
    static BackgroundLoads loads;
    return loads;
}

}  // namespace zav
