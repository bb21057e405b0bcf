/*
 * Releasing unlocks first, then announces, so waitForAll waiters retry.
 */
#include "base/MutexSemaphore.h"

namespace zav {

void MutexSemaphore::release()
{
    mutex_.unlock();
    announceAvailable();
}

}  // namespace zav
