/*
 * Tests the registry that ties buffers to their owners, where an owner is any address used only as
 * an identity. Each registration adds one entry of owner and buffer. A buffer lives until the last
 * entry naming it is released. Lookups turn relative file names into full paths but compare
 * starred names exactly, and they find the newest entry first. forEachBuffer visits each buffer
 * once and leaves the registry free to change during a visit, even when the visit runs on another
 * thread.
 */
#include "buffer/BufferRegistry.h"

#include "BufferTestSupport.h"
#include "tests/support/TempDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace zav {
namespace {

using ::testing::ElementsAre;

// A buffer that says when it dies.
class WatchedBuffer : public TextBuffer {
public:
    // The flag must outlive the buffer. Each test declares its flag after the registry, so the
    // flag dies first, and each test therefore releases every WatchedBuffer it made before
    // returning.
    WatchedBuffer(std::string_view name, bool& destroyed) : TextBuffer(name), destroyed_(destroyed) {}
    ~WatchedBuffer() override { destroyed_ = true; }

private:
    bool& destroyed_;
};

// Owners are identities only.
int controlA;
int controlB;
int operation;

TEST(BufferRegistry, FindsAFileByItsFullPathNewestFirst)
{
    test::TempDirectory directory;
    // The working directory is moved so that the bare name "a.txt" resolves inside the temporary
    // directory.
    test::ScopedWorkingDirectory here(directory.path());
    BufferRegistry registry;
    TextBuffer& older = registry.registerBuffer(&controlA, std::make_unique<TextBuffer>(directory / "a.txt"));
    TextBuffer& newer = registry.registerBuffer(&controlB, std::make_unique<TextBuffer>(directory / "a.txt"));

    EXPECT_EQ(registry.findBuffer(directory / "a.txt"), &newer);
    EXPECT_EQ(registry.findBuffer("a.txt"), &newer) << "relative names are made full paths";
    // No "sub" directory is ever made, so this match shows that the path is normalized by its
    // text, not by asking the file system.
    EXPECT_EQ(registry.findBuffer("./sub/../a.txt"), &newer);
    EXPECT_EQ(registry.findBuffer(directory / "A.txt"), nullptr) << "Linux names differ by letter case";
    EXPECT_EQ(registry.findBuffer("b.txt"), nullptr);
    // Only the newer entry goes, so the lookup falls back to the older buffer, which is still
    // registered.
    registry.releaseBuffers(&controlB);
    EXPECT_EQ(registry.findBuffer("a.txt"), &older);
}

TEST(BufferRegistry, NamesWithAStarAreComparedAsTheyAre)
{
    BufferRegistry registry;
    TextBuffer& messages = registry.registerBuffer(&controlA, std::make_unique<TextBuffer>("*messages*"));
    EXPECT_EQ(registry.findBuffer("*messages*"), &messages);
    EXPECT_EQ(registry.findBuffer("*Messages*"), nullptr);
    EXPECT_EQ(registry.findBuffer("messages"), nullptr);
}

TEST(BufferRegistry, ABufferDiesWithItsLastRegistration)
{
    BufferRegistry registry;
    bool destroyed = false;
    TextBuffer& shared = registry.registerBuffer(&controlA, std::make_unique<WatchedBuffer>("*shared*", destroyed));
    // Sharing by reference returns true and adds a second entry for the same buffer, hence the two
    // entries below.
    EXPECT_TRUE(registry.registerBuffer(&controlB, shared));
    EXPECT_THAT(registry.entries().size(), 2u);

    registry.releaseBuffers(&controlA);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(registry.findBuffer("*shared*"), &shared);
    registry.releaseBuffers(&controlB);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(registry.findBuffer("*shared*"), nullptr);
    EXPECT_TRUE(registry.entries().empty());
}

TEST(BufferRegistry, ReleasingAnOwnerDestroysEveryBufferOnlyItUsed)
{
    BufferRegistry registry;
    bool firstDestroyed = false;
    bool secondDestroyed = false;
    bool keptDestroyed = false;
    registry.registerBuffer(&operation, std::make_unique<WatchedBuffer>("*one*", firstDestroyed));
    registry.registerBuffer(&operation, std::make_unique<WatchedBuffer>("*two*", secondDestroyed));
    // The extra entry under controlA keeps this buffer alive when the operation's entries are
    // released.
    TextBuffer& kept = registry.registerBuffer(&operation, std::make_unique<WatchedBuffer>("*kept*", keptDestroyed));
    registry.registerBuffer(&controlA, kept);

    registry.releaseBuffers(&operation);
    EXPECT_TRUE(firstDestroyed);
    EXPECT_TRUE(secondDestroyed);
    EXPECT_FALSE(keptDestroyed);
    ASSERT_EQ(registry.entries().size(), 1u);
    EXPECT_EQ(registry.entries()[0].owner, &controlA);
    registry.releaseBuffers(&controlA);
    EXPECT_TRUE(keptDestroyed);
}

TEST(BufferRegistry, OnlyBuffersItHoldsCanBeSharedAndReleasingAStrangerDoesNothing)
{
    BufferRegistry registry;
    const auto stranger = std::make_unique<TextBuffer>("*stranger*");
    // A buffer the registry does not hold is refused and nothing is added. Releasing an owner with
    // no entries is then a no-op.
    EXPECT_FALSE(registry.registerBuffer(&controlA, *stranger));
    EXPECT_TRUE(registry.entries().empty());
    registry.releaseBuffers(&controlB);
}

TEST(BufferRegistry, ScratchNamesCountUpFromZero)
{
    BufferRegistry registry;
    EXPECT_EQ(registry.nextScratchName(), "*scratch0*");
    EXPECT_EQ(registry.nextScratchName(), "*scratch1*");
    EXPECT_EQ(registry.nextScratchName(), "*scratch2*");
}

TEST(BufferRegistry, VisitsEveryBufferOnceNewestFirst)
{
    BufferRegistry registry;
    TextBuffer& one = registry.registerBuffer(&controlA, std::make_unique<TextBuffer>("*one*"));
    registry.registerBuffer(&controlB, std::make_unique<TextBuffer>("*two*"));
    // The entries are, oldest first, A:one, B:two, B:one. Visiting newest first and skipping
    // repeats gives "*one*", then "*two*".
    registry.registerBuffer(&controlB, one);
    std::vector<std::string> names;
    registry.forEachBuffer([&](TextBuffer& buffer) { names.push_back(buffer.name()); });
    EXPECT_THAT(names, ElementsAre("*one*", "*two*"));
}

TEST(BufferRegistry, ABufferReleasedDuringItsVisitDiesAfterIt)
{
    BufferRegistry registry;
    bool destroyed = false;
    registry.registerBuffer(&controlA, std::make_unique<WatchedBuffer>("*doomed*", destroyed));
    registry.registerBuffer(&controlB, std::make_unique<TextBuffer>("*other*"));
    std::vector<bool> seenAlive;
    registry.forEachBuffer([&](TextBuffer& buffer) {
        if (buffer.name() == "*other*") {
            // The registry is free while a buffer is visited: release and register.
            registry.releaseBuffers(&controlA);
            registry.registerBuffer(&operation, std::make_unique<TextBuffer>("*new*"));
            return;
        }
        seenAlive.push_back(!destroyed);
        test::insertAt(buffer, 0, "still usable");
    });
    EXPECT_THAT(seenAlive, ElementsAre(true));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(registry.findBuffer("*doomed*"), nullptr);
}

TEST(BufferRegistry, AVisitThatThrowsGivesTheBuffersBack)
{
    BufferRegistry registry;
    bool destroyed = false;
    registry.registerBuffer(&controlA, std::make_unique<WatchedBuffer>("*a*", destroyed));
    registry.registerBuffer(&controlB, std::make_unique<TextBuffer>("*b*"));
    EXPECT_THROW(registry.forEachBuffer([](TextBuffer&) { throw std::runtime_error("visit failed"); }),
                 std::runtime_error);
    // The release destroys the buffer at once, which shows the throwing visit gave back its hold
    // on it.
    registry.releaseBuffers(&controlA);
    EXPECT_TRUE(destroyed) << "no visit holds it any more";
}

// An autosave-like thread visits the buffers and reads them while this thread
// opens and closes buffers: nothing is used after it died.
TEST(BufferRegistry, AnotherThreadMayVisitWhileBuffersComeAndGo)
{
    BufferRegistry registry;
    std::atomic<bool> stop{false};
    std::atomic<int> visits{0};
    std::thread autosave([&] {
        while (!stop) {
            registry.forEachBuffer([&](TextBuffer& buffer) {
                // Each visit reads under a read slot, so the block sizes summed below must equal
                // the buffer's size.
                ReadAccess access(buffer);
                BlockCursor cursor;
                std::size_t bytes = 0;
                for (auto piece = buffer.firstBlockForWriting(cursor); piece; piece = buffer.nextBlockForWriting(cursor))
                    bytes += piece->size();
                EXPECT_EQ(bytes, static_cast<std::size_t>(buffer.size()));
                ++visits;
            });
        }
    });
    // Eight zeroed ints give eight distinct addresses to use as owners.
    const int owners[8] = {};
    for (int round = 0; round < 200; ++round) {
        const int* owner = &owners[round % 8];
        // Round r also shares its buffer with owner r+1. This release therefore drops the previous
        // round's share and this owner's own buffer from eight rounds back, destroying buffers
        // while the other thread may be visiting them.
        registry.releaseBuffers(owner);
        TextBuffer& buffer = registry.registerBuffer(owner, std::make_unique<TextBuffer>(registry.nextScratchName()));
        test::insertAt(buffer, 0, std::string(static_cast<std::size_t>(round * 50), 'x'));
        if (TextBuffer* found = registry.findBuffer(buffer.name()))
            registry.registerBuffer(&owners[(round + 1) % 8], *found);
    }
    // The rounds may finish before the visiting thread has done much, so at least ten visits are
    // awaited.
    while (visits < 10)
        std::this_thread::yield();
    stop = true;
    autosave.join();
    // Releasing all eight owners must leave no entry behind.
    for (const int& owner : owners)
        registry.releaseBuffers(&owner);
    EXPECT_TRUE(registry.entries().empty());
}

TEST(BufferRegistry, TheProcessRegistryIsReachedThroughTheShortcuts)
{
    // The shortcuts reach one registry shared by the whole process, so both owners are released to
    // leave it empty for other tests.
    const int owner = 0;
    TextBuffer& buffer = registerBuffer(&owner, std::make_unique<TextBuffer>(nextScratchName()));
    EXPECT_EQ(findBuffer(buffer.name()), &buffer);
    EXPECT_TRUE(registerBuffer(&controlA, buffer));
    releaseBuffers(&owner);
    releaseBuffers(&controlA);
    EXPECT_TRUE(bufferRegistry().entries().empty());
}

}  // namespace
}  // namespace zav
