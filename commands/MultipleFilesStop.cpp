/*
 * Holds one process-wide stop flag. Relaxed ordering is enough because the flag guards no other
 * data; only its own value is read.
 */
#include "commands/MultipleFilesStop.h"

#include <atomic>

namespace zav {

namespace {

std::atomic<bool> stopRequested{false};

}  // namespace

void requestMultipleFilesStop()
{
    stopRequested.store(true, std::memory_order_relaxed);
}

void clearMultipleFilesStop()
{
    stopRequested.store(false, std::memory_order_relaxed);
}

bool multipleFilesStopRequested()
{
    return stopRequested.load(std::memory_order_relaxed);
}

}  // namespace zav
