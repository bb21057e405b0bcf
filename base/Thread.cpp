/*
 * Starts worker threads as detached POSIX threads, whose entry runs run() and then either deletes
 * the object or sets its finished event.
 */
#include "base/Thread.h"

#include <algorithm>

#include <pthread.h>

namespace zav {

bool Thread::start()
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, std::max(stackSize_, kMinimumStackSize));
    pthread_t handle;
    const bool started = pthread_create(&handle, &attributes, &Thread::entry, this) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

void* Thread::entry(void* self)
{
    auto* thread = static_cast<Thread*>(self);
    thread->run();
    // The flag is read only after run() returns, and nothing touches a self-deleting object
    // afterwards.
    if (thread->deleteWhenDone_)
        delete thread;
    else
        thread->finished_.set();
    return nullptr;
}

}  // namespace zav
