/*
 * Hands out window identifiers from one process-wide atomic counter: a compare-and-swap loop takes
 * the current value and stores the next, restarting at 100 once past 5000.
 */
#include "toolkit/WindowIds.h"

#include <atomic>

namespace zav {

namespace {

constexpr int kLastId = 5000;
constexpr int kRestartId = 100;

std::atomic<int> counter{0};

}  // namespace

int nextWindowId()
{
    int id = counter.load(std::memory_order_relaxed);
    int taken = 0;
    do {
        taken = id > kLastId ? kRestartId : id;
    } while (!counter.compare_exchange_weak(id, taken + 1, std::memory_order_relaxed));
    return taken;
}

void resetWindowIds(int next)
{
    counter.store(next, std::memory_order_relaxed);
}

}  // namespace zav
