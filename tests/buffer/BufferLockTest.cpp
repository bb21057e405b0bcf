#include "BufferTestSupport.h"

#include "base/EventSemaphore.h"
#include "base/MutexSemaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace zav {
namespace {

using Lock = test::WithBuffer;

using namespace std::chrono_literals;
using test::insertAt;
using test::textOf;

// Long enough for a thread that should be waiting to have got through if the
// lock let it; a wrong pass shows as a failure, a slow machine only makes the
// test prove less.
constexpr auto kSettle = 50ms;

TEST_F(Lock, AReaderWaitsWhileAWriterHoldsTheBuffer)
{
    const int writer = buffer.writeRequest();
    std::atomic<bool> reading{false};
    std::thread reader([&] {
        ReadAccess access(buffer);
        reading = true;
        EXPECT_EQ(buffer.charAt(access.slot(), 0), 'w') << "the reader sees the whole write";
    });
    std::this_thread::sleep_for(kSettle);
    EXPECT_FALSE(reading);
    buffer.insertText(writer, 0, "w");
    buffer.writeRelease();
    reader.join();
    EXPECT_TRUE(reading);
}

TEST_F(Lock, AWriterWaitsUntilEveryReaderHasLeft)
{
    EventSemaphore leaveFirst;
    EventSemaphore leaveSecond;
    std::atomic<int> inside{0};
    const auto reader = [&](EventSemaphore& leave) {
        const int slot = buffer.readRequest();
        ++inside;
        leave.wait();
        buffer.readRelease(slot);
    };
    std::thread first(reader, std::ref(leaveFirst));
    std::thread second(reader, std::ref(leaveSecond));
    while (inside < 2)
        std::this_thread::yield();
    EXPECT_EQ(buffer.readerCount(), 2);

    std::atomic<bool> writing{false};
    std::thread writer([&] {
        WriteAccess access(buffer);
        writing = true;
        buffer.insertText(access.slot(), 0, "w");
    });
    std::this_thread::sleep_for(kSettle);
    EXPECT_FALSE(writing);
    leaveFirst.set();
    first.join();
    std::this_thread::sleep_for(kSettle);
    EXPECT_FALSE(writing) << "one reader is still inside";
    leaveSecond.set();
    second.join();
    writer.join();
    EXPECT_TRUE(writing);
    EXPECT_EQ(textOf(buffer), "w");
}

TEST_F(Lock, AReadRequestGivesUpAfterItsTimeOut)
{
    buffer.writeRequest();
    std::thread other([&] { EXPECT_EQ(buffer.readRequest(nullptr, 30), -1); });
    other.join();
    buffer.writeRelease();

    MutexSemaphore paintGuard;
    std::atomic<bool> guardHeld{false};
    EventSemaphore done;
    std::thread holder([&] {
        paintGuard.acquire();
        guardHeld = true;
        done.wait();
        paintGuard.release();
    });
    while (!guardHeld)
        std::this_thread::yield();
    EXPECT_EQ(buffer.readRequest(&paintGuard, 30), -1) << "the extra object is taken too, or nothing";
    done.set();
    holder.join();
    const int slot = buffer.readRequest(&paintGuard, 1000);
    ASSERT_GE(slot, 0);
    paintGuard.release();
    buffer.readRelease(slot);
    EXPECT_EQ(buffer.readerCount(), 0);
}

TEST_F(Lock, TheWriterMayReadAndWriteAgainOnItsOwnThread)
{
    const int outer = buffer.writeRequest();
    buffer.insertText(outer, 0, std::string(15000, 'a'));

    // A read slot inside the write: given back, it must not take the writer's slot along.
    const int read = buffer.readRequest();
    ASSERT_GE(read, 0);
    EXPECT_EQ(buffer.charAt(read, 14999), 'a');
    EXPECT_TRUE(buffer.readRelease(read));
    EXPECT_EQ(buffer.readerCount(), 0);

    const int inner = buffer.writeRequest();
    buffer.removeText(inner, 0, 12000);  // frees the block the outer slot was on
    buffer.writeRelease();
    EXPECT_TRUE(buffer.insertText(outer, 3000, "b"));
    EXPECT_EQ(buffer.charAt(outer, 3000), 'b');
    EXPECT_EQ(buffer.verifyIntegrity(), "");
    buffer.writeRelease();
    EXPECT_EQ(textOf(buffer), std::string(3000, 'a') + "b");
}

TEST_F(Lock, SlotNumbersThatTheThreadDoesNotHoldAreRefused)
{
    const int mine = buffer.readRequest();
    EXPECT_TRUE(buffer.holdsSlot(mine));
    for (const int bogus : {-1, mine + 1, 1000, 1 << 30})
        EXPECT_FALSE(buffer.readRelease(bogus)) << bogus;
    std::thread other([&] {
        EXPECT_FALSE(buffer.holdsSlot(mine));
        EXPECT_FALSE(buffer.readRelease(mine)) << "another thread's slot";
    });
    other.join();
    EXPECT_EQ(buffer.readerCount(), 1);
    EXPECT_TRUE(buffer.readRelease(mine));
    EXPECT_FALSE(buffer.readRelease(mine)) << "given back twice";
    EXPECT_EQ(buffer.readerCount(), 0);

    const int writer = buffer.writeRequest();
    EXPECT_TRUE(buffer.holdsSlot(writer));
    EXPECT_FALSE(buffer.readRelease(writer)) << "a writer slot is not a read slot";
    buffer.writeRelease();
}

// Readers hold their slots while the slot table grows for later ones: the slots
// already handed out must stay where they are.
TEST_F(Lock, ManyReadersReadAtOnce)
{
    std::string text;
    for (int i = 0; i < 30000; ++i)
        text += static_cast<char>('a' + i % 26);
    insertAt(buffer, 0, text);
    constexpr int kReaders = 40;
    std::atomic<int> holding{0};
    std::vector<std::thread> threads;
    for (int r = 0; r < kReaders; ++r) {
        threads.emplace_back([&, r] {
            ReadAccess access(buffer);
            ++holding;
            for (int round = 0; holding < kReaders || round < 3; ++round) {
                for (Position p = r; p < buffer.size(); p += 331)
                    ASSERT_EQ(buffer.charAt(access.slot(), p), text[static_cast<std::size_t>(p)]);
                std::this_thread::yield();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(buffer.readerCount(), 0);
    EXPECT_EQ(buffer.verifyIntegrity(), "");
}

// Readers come and go while a writer keeps changing the text: every read sees a
// whole state. (Readers pause between reads: a writer waits until no reader is
// inside, so readers that never pause all together would keep it out.)
TEST_F(Lock, ReadersAndWritersTakingTurnsAlwaysSeeAWholeText)
{
    const std::string line = "0123456789abcdefghij\n";  // 21 bytes
    insertAt(buffer, 0, line);
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::vector<std::thread> threads;
    for (int r = 0; r < 4; ++r) {
        threads.emplace_back([&, r] {
            while (!stop) {
                std::this_thread::sleep_for(1ms);
                ReadAccess access(buffer);
                const Position size = buffer.size();
                EXPECT_EQ(size % 21, 0);
                EXPECT_EQ(buffer.newlineCount(), size / 21);
                for (Position p = r; p < size; p += 97) {
                    if (buffer.charAt(access.slot(), p) != line[static_cast<std::size_t>(p % 21)]) {
                        ADD_FAILURE() << "byte " << p;
                        return;
                    }
                }
                // Read without a slot too: this thread is no writer, so it waits its turn.
                EXPECT_EQ(buffer.charAt(size - 1), size > 0 ? '\n' : '\0');
                ++reads;
            }
        });
    }
    threads.emplace_back([&] {
        for (int n = 0; n < 300; ++n) {
            WriteAccess access(buffer);
            const Position at = static_cast<Position>((n * 7919 % (buffer.size() / 21 + 1)) * 21);
            if (n % 3 == 2)
                buffer.removeText(access.slot(), at, 21 * 5);
            else
                buffer.insertText(access.slot(), at, line + line + line + line);
        }
        stop = true;
    });
    for (auto& thread : threads)
        thread.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(buffer.verifyIntegrity(), "");
    EXPECT_EQ(buffer.readerCount(), 0);
}

}  // namespace
}  // namespace zav
