/*
 * Checks Thread, which runs a subclass's run() on a new thread after start(). waitFinished(ms)
 * waits for it to finish. setDeleteWhenDone(true) makes the object delete itself after run, so the
 * owner must not delete it.
 */
#include "base/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <pthread.h>

namespace zav {
namespace {

class Recorder : public Thread {
public:
    explicit Recorder(std::size_t stack) : Thread(stack) {}
    std::atomic<bool> ran{false};
    std::size_t stack = 0;

protected:
    void run() override
    {
        pthread_attr_t attributes;
        // Reads the stack size the running thread really got, using a glibc extension.
        pthread_getattr_np(pthread_self(), &attributes);
        pthread_attr_getstacksize(&attributes, &stack);
        pthread_attr_destroy(&attributes);
        ran = true;
    }
};

TEST(Thread, RunsOnItsOwnThreadWithAtLeastTheFloorStack)
{
    // Asks for 1024 bytes, below the floor, so the test expects the size to be raised to
    // kMinimumStackSize.
    Recorder recorder(1024);
    ASSERT_TRUE(recorder.start());
    ASSERT_TRUE(recorder.waitFinished(10'000));
    EXPECT_TRUE(recorder.ran);
    EXPECT_GE(recorder.stack, Thread::kMinimumStackSize);
}

// Signals from its destructor, so the test sees the self-deletion happen.
class SelfDeleting : public Thread {
public:
    explicit SelfDeleting(EventSemaphore& gone) : gone_(gone) { setDeleteWhenDone(true); }
    ~SelfDeleting() override { gone_.set(); }

protected:
    void run() override {}

private:
    EventSemaphore& gone_;
};

TEST(Thread, DeletesItselfWhenDoneIfAsked)
{
    EventSemaphore gone;
    // Never deleted by the test. The event set in its destructor shows the thread deleted itself.
    auto* thread = new SelfDeleting(gone);
    ASSERT_TRUE(thread->start());
    EXPECT_TRUE(gone.wait(10'000));
}

}  // namespace
}  // namespace zav
