#include "script/StackGuard.h"

#include <algorithm>
#include <cstdint>

#include <pthread.h>

namespace zav {

namespace {

// Where the calling thread's stack lies (it grows downwards, towards lowest);
// both 0 when its extent is unknown.
struct Extent {
    std::uintptr_t lowest = 0;
    std::size_t size = 0;
};

Extent findExtent()
{
    pthread_attr_t attributes;
    if (::pthread_getattr_np(::pthread_self(), &attributes) != 0)
        return {};
    void* lowest = nullptr;
    std::size_t size = 0;
    const bool known = ::pthread_attr_getstack(&attributes, &lowest, &size) == 0;
    ::pthread_attr_destroy(&attributes);
    if (!known || !lowest)
        return {};
    return {reinterpret_cast<std::uintptr_t>(lowest), size};
}

// Found once per thread.
const Extent& extent()
{
    thread_local const Extent found = findExtent();
    return found;
}

std::uintptr_t frameAddress()
{
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

}  // namespace

bool StackGuard::hasRoom()
{
    // The lowest address the evaluation may reach; 0 when the extent is unknown.
    thread_local const std::uintptr_t limit =
        extent().lowest == 0 ? 0 : extent().lowest + std::min(kReserve, extent().size / 2);
    return frameAddress() > limit;
}

std::size_t StackGuard::room()
{
    const std::uintptr_t lowest = extent().lowest;
    if (lowest == 0)
        return SIZE_MAX;
    const std::uintptr_t frame = frameAddress();
    return frame > lowest ? frame - lowest : 0;
}

}  // namespace zav
