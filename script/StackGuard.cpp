#include "script/StackGuard.h"

#include <algorithm>
#include <cstdint>

#include <pthread.h>

namespace zav {

namespace {

// The lowest address the calling thread's evaluation may reach (stacks grow
// downwards), found once per thread; 0 when the stack's extent is unknown.
std::uintptr_t findLimit()
{
    pthread_attr_t attributes;
    if (::pthread_getattr_np(::pthread_self(), &attributes) != 0)
        return 0;
    void* lowest = nullptr;
    std::size_t size = 0;
    const bool known = ::pthread_attr_getstack(&attributes, &lowest, &size) == 0;
    ::pthread_attr_destroy(&attributes);
    if (!known || !lowest)
        return 0;
    return reinterpret_cast<std::uintptr_t>(lowest) + std::min(StackGuard::kReserve, size / 2);
}

}  // namespace

bool StackGuard::hasRoom()
{
    thread_local const std::uintptr_t limit = findLimit();
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) > limit;
}

}  // namespace zav
