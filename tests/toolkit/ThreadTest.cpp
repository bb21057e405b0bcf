/*
 * Tests how work from other threads reaches the user-interface thread. sendRequest runs its
 * function on that thread while the sender waits and hands back any exception, while postRequest
 * only queues it for a later pump. Window user requests, repaints and the caret are also driven
 * from a worker. A Worker runs its function on its own thread while the test thread keeps handling
 * events until the worker is done, since requests from a worker run only while the interface
 * thread handles messages.
 */
#include "base/UserInterface.h"
#include "tests/toolkit/ToolkitEnvironment.h"
#include "toolkit/Graphics.h"
#include "toolkit/MessageLoop.h"
#include "toolkit/RequestQueue.h"
#include "toolkit/Toolkit.h"
#include "toolkit/Window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace zav {
namespace {

using test::pump;
using test::pumpUntil;

// Runs work on a thread of its own while the test's (user-interface) thread keeps
// handling events; joined when done.
class Worker {
public:
    template <typename Fn>
    explicit Worker(Fn fn) : thread_([this, fn] {
        fn();
        done_ = true;
    })
    {
    }
    // Joining in the destructor makes each Worker wait for its thread, even when an assertion
    // leaves the test early.
    ~Worker() { thread_.join(); }

    // Pumps messages instead of joining, because a worker blocked in sendRequest needs the
    // interface thread to run its function; false if it is not done within pumpUntil's 5 seconds.
    bool finish() { return pumpUntil([this] { return done_.load(); }); }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

TEST(ThreadTest, ASentRequestRunsOnTheUserInterfaceThreadWhileTheSenderWaits)
{
    const std::thread::id interfaceThread = std::this_thread::get_id();
    std::thread::id ranOn;
    int seenBySender = 0;
    Worker worker([&] {
        int value = 0;
        userInterface().sendRequest([&] {
            ranOn = std::this_thread::get_id();
            value = 42;
        });
        // value is read only after sendRequest returns, so 42 here shows that the sender waited
        // for the function.
        seenBySender = value;
    });
    ASSERT_TRUE(worker.finish());
    EXPECT_EQ(ranOn, interfaceThread);
    EXPECT_EQ(seenBySender, 42);
}

TEST(ThreadTest, ARequestSentOnTheUserInterfaceThreadRunsAtOnce)
{
    bool ran = false;
    userInterface().sendRequest([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(ThreadTest, APostedRequestRunsLaterOnTheUserInterfaceThread)
{
    const std::thread::id interfaceThread = std::this_thread::get_id();
    std::atomic<bool> ran{false};
    std::thread::id ranOn;
    Worker worker([&] {
        userInterface().postRequest([&] {
            ranOn = std::this_thread::get_id();
            ran = true;
        });
    });
    ASSERT_TRUE(worker.finish());
    ASSERT_TRUE(pumpUntil([&] { return ran.load(); }));
    EXPECT_EQ(ranOn, interfaceThread);

    bool postedHere = false;
    userInterface().postRequest([&] { postedHere = true; });
    // Unlike sendRequest on this thread, a post does not run the function at once.
    EXPECT_FALSE(postedHere);
    pump();
    EXPECT_TRUE(postedHere);
}

TEST(ThreadTest, RequestsAreServedInsideANestedLoop)
{
    std::atomic<bool> inner{false};
    std::atomic<bool> served{false};
    Toolkit::instance().requests().post([&] {
        inner = true;
        runMessageLoop();  // as a modal dialog would
        inner = false;
    });
    Worker worker([&] {
        // Spins until the nested loop is running, so the request arrives while the outer posted
        // function is still inside it.
        while (!inner)
            std::this_thread::yield();
        userInterface().sendRequest([&] {
            served = true;
            // Quitting ends the nested loop, which lets the posted function go on and clear inner.
            postQuitMessage();
        });
    });
    ASSERT_TRUE(worker.finish());
    EXPECT_TRUE(served);
    EXPECT_TRUE(pumpUntil([&] { return !inner; }));
}

TEST(ThreadTest, AnExceptionOfASentRequestReachesTheSender)
{
    std::atomic<bool> caught{false};
    Worker worker([&] {
        try {
            userInterface().sendRequest([] { throw std::runtime_error("no"); });
        } catch (const std::runtime_error&) {
            caught = true;
        }
    });
    ASSERT_TRUE(worker.finish());
    EXPECT_TRUE(caught);
}

class Answering : public Window {
public:
    Answering() : Window(nullptr, "", 0, 0, 0, 100, 100) {}
    std::atomic<int> paints{0};
    std::thread::id requestThread;
    std::intptr_t userRequest(int kind, void*) override
    {
        requestThread = std::this_thread::get_id();
        // Answers kind + 1, so a request of kind 6 gets 7.
        return kind + 1;
    }
    void paint(const Rect&, Graphics&) override { ++paints; }
};

TEST(ThreadTest, WindowsAnswerUserRequestsAndRepaintForOtherThreads)
{
    Answering window;
    window.show(true, false);
    // Waits for the first paint, so a later rise in the count can only come from the worker's
    // repaint.
    pumpUntil([&] { return window.paints > 0; });
    const int before = window.paints;
    std::intptr_t answer = 0;
    Worker worker([&] {
        answer = sendUserRequest(window, 6, nullptr);
        window.repaint(Rect{0, 0, 10, 10});
        window.showCaret(1, 1, 2, 10);
    });
    ASSERT_TRUE(worker.finish());
    EXPECT_EQ(answer, 7);
    EXPECT_EQ(window.requestThread, std::this_thread::get_id());
    EXPECT_TRUE(pumpUntil([&] { return window.paints > before; }));
    EXPECT_TRUE(window.caretShown());
}

TEST(ThreadTest, ARequestForAWindowThatWentIsDropped)
{
    auto window = std::make_unique<Answering>();
    Worker worker([&] { postUserRequest(*window, 1, nullptr); });
    ASSERT_TRUE(worker.finish());
    // The window is destroyed while the worker's request is still queued.
    window.reset();
    pump();  // the request finds no window and does nothing
    SUCCEED();
}

}  // namespace
}  // namespace zav
