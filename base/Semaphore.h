#pragma once

#include "base/AObject.h"

#include <initializer_list>

namespace zav {

// A time-out in milliseconds that never expires.
inline constexpr int kWaitForever = -1;

// Something a thread can wait for: a mutex (acquired by the wait) or an event
// (only tested). The one operation that needs the common base is waitForAll, which
// takes several of them at once or none.
class Semaphore : public AObject {
public:
    // Takes the object if that is possible without blocking.
    virtual bool tryTake() = 0;
    // Gives back what a successful tryTake took, without announcing it (waitForAll
    // announces once, itself, where that is safe).
    virtual void giveBack() = 0;

protected:
    // Called by a subclass after its object became available, so that threads
    // waiting in waitForAll look again.
    static void announceAvailable();
};

// Waits until every one of the objects can be taken at the same moment and takes
// them all (mutexes are then held by the caller; events stay as they are). Gives up
// after timeoutMs milliseconds (kWaitForever: never) and then holds none of them.
bool waitForAll(std::initializer_list<Semaphore*> objects, int timeoutMs);

}  // namespace zav
