/*
 * Checks the synchronisation types. MutexSemaphore can be taken again by its holder and must be
 * released once per take; tryTake tries without blocking. EventSemaphore starts unset and stays
 * set until reset, so waits do not consume it. waitForAll waits, with a timeout in milliseconds or
 * kWaitForever, until it holds every mutex and every event is set; on a timeout it gives back what
 * it took. Held state is always probed from another thread.
 */
#include "base/EventSemaphore.h"
#include "base/MutexSemaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace zav {
namespace {

using namespace std::chrono_literals;

TEST(MutexSemaphore, TheHolderMayAcquireAgain)
{
    MutexSemaphore mutex;
    mutex.acquire();
    // Taken twice and released once, so the mutex is still held.
    mutex.acquire();
    mutex.release();
    std::atomic<bool> other{false};
    // Probed from another thread because the holder itself may take it again. A successful probe
    // is released so it does not leak.
    std::thread t([&] { other = mutex.tryTake(); if (other) mutex.release(); });
    t.join();
    EXPECT_FALSE(other) << "still held once";
    mutex.release();
    std::thread u([&] { other = mutex.tryTake(); if (other) mutex.release(); });
    u.join();
    EXPECT_TRUE(other);
}

TEST(EventSemaphore, IsCreatedUnsetAndStaysSetUntilReset)
{
    EventSemaphore event;
    EXPECT_FALSE(event.isSet());
    // A timeout of 0 polls without blocking.
    EXPECT_FALSE(event.wait(0));
    event.set();
    EXPECT_TRUE(event.wait(0));
    EXPECT_TRUE(event.wait(0)) << "manual reset: a wait does not consume it";
    event.reset();
    EXPECT_FALSE(event.isSet());
}

TEST(EventSemaphore, AWaiterIsReleasedBySetFromAnotherThread)
{
    EventSemaphore event;
    std::thread setter([&] {
        std::this_thread::sleep_for(20ms);
        event.set();
    });
    // Without a timeout the wait blocks until the setter thread sets the event, about 20 ms later.
    EXPECT_TRUE(event.wait());
    setter.join();
}

TEST(WaitForAll, TakesEveryMutexAndTestsEveryEvent)
{
    MutexSemaphore a, b;
    EventSemaphore ready;
    ready.set();
    // With timeout 0 it succeeds only because both mutexes are free and the event is already set.
    ASSERT_TRUE(waitForAll({&a, &b, &ready}, 0));
    std::atomic<bool> otherGotA{true};
    std::thread t([&] { otherGotA = a.tryTake(); if (otherGotA) a.release(); });
    t.join();
    EXPECT_FALSE(otherGotA) << "waitForAll must leave the mutexes held";
    // The mutexes waitForAll took are still held by this thread and are released here.
    a.release();
    b.release();
}

TEST(WaitForAll, TimesOutHoldingNoneWhenOneIsMissing)
{
    MutexSemaphore free;
    EventSemaphore never;
    const auto start = std::chrono::steady_clock::now();
    // The event is never set, so the call must wait the full 60 ms and then fail.
    EXPECT_FALSE(waitForAll({&free, &never}, 60));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 60ms);
    // The upper bound only catches a wait that hangs; it does not measure precision.
    EXPECT_LT(waited, 5s);
    std::atomic<bool> otherGotIt{false};
    std::thread t([&] { otherGotIt = free.tryTake(); if (otherGotIt) free.release(); });
    t.join();
    EXPECT_TRUE(otherGotIt) << "a failed wait must give back what it took";
}

TEST(WaitForAll, ReturnsWhenTheLastObjectBecomesAvailable)
{
    MutexSemaphore mutex;
    EventSemaphore event;
    std::atomic<bool> holding{false};
    std::thread holder([&] {
        mutex.acquire();
        holding = true;
        std::this_thread::sleep_for(30ms);
        event.set();
        std::this_thread::sleep_for(30ms);
        mutex.release();
    });
    // Spins until the holder owns the mutex, so waitForAll starts with the mutex taken and the
    // event unset. The event comes at about 30 ms and the mutex at about 60 ms.
    while (!holding)
        std::this_thread::yield();
    EXPECT_TRUE(waitForAll({&mutex, &event}, kWaitForever));
    // waitForAll left the mutex held by this thread.
    mutex.release();
    holder.join();
}

TEST(WaitForAll, ManyThreadsContendingForTwoMutexesAllGetThrough)
{
    MutexSemaphore a, b;
    int counter = 0;
    std::vector<std::thread> threads;
    // The counter is a plain int, so only the exact total of 4 × 500 = 2000 shows each increment
    // held both mutexes alone.
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            for (int n = 0; n < 500; ++n) {
                ASSERT_TRUE(waitForAll({&a, &b}, kWaitForever));
                ++counter;
                b.release();
                a.release();
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 2000);
}

}  // namespace
}  // namespace zav
