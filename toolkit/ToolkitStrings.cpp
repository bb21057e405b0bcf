/*
 * Keeps one replaceable string lookup behind a mutex.
 */
#include "toolkit/ToolkitStrings.h"

#include <mutex>

namespace zav {

namespace {

std::mutex mutex;
std::function<std::string(int)> source;

}  // namespace

void setToolkitStrings(std::function<std::string(int)> lookup)
{
    std::lock_guard lock(mutex);
    source = std::move(lookup);
}

std::string toolkitString(int number)
{
    // The lookup is copied and called outside the lock, so a slow lookup does not hold up
    // setToolkitStrings.
    std::function<std::string(int)> lookup;
    {
        std::lock_guard lock(mutex);
        lookup = source;
    }
    return lookup ? lookup(number) : std::to_string(number) + " not found";
}

}  // namespace zav
