/*
 * Checks how TextBuffer keeps its text in blocks of at most 10000 bytes. Inserts fill, split or
 * add blocks, and deletes shorten or drop them, while the newline count and the long-line flag
 * follow each edit. Reads, edits and newline searches outside the text are clamped or refused, two
 * walks over the blocks for writing can run side by side, and dumpBlocks writes a block table and
 * the bytes. Reads pass the slot of a ReadAccess held for the test's scope, and verifyIntegrity
 * returning "" means the block table is consistent.
 */
#include "BufferTestSupport.h"

#include "tests/support/TempDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <regex>
#include <sstream>

namespace zav {
namespace {

using Blocks = test::WithBuffer;

using test::blockLengths;
using test::insertAt;
using test::removeAt;
using test::textOf;
using ::testing::ElementsAre;

// Distinct bytes, so that a misplaced piece shows.
std::string pattern(Position length, char first = 'a')
{
    // Cycles through 23 letters from first: index 23 gives first again and index 24 gives first +
    // 1. 23 does not divide 10000, so each block boundary falls on a different letter.
    std::string text(static_cast<std::size_t>(length), ' ');
    for (Position i = 0; i < length; ++i)
        text[static_cast<std::size_t>(i)] = static_cast<char>(first + i % 23);
    return text;
}

// An empty buffer still has one block, of length 0.
TEST_F(Blocks, ANewBufferHoldsOneEmptyBlock)
{
    EXPECT_EQ(buffer.size(), 0);
    EXPECT_EQ(buffer.newlineCount(), 0);
    EXPECT_THAT(blockLengths(buffer), ElementsAre(0));
    EXPECT_EQ(buffer.verifyIntegrity(), "");
}

TEST_F(Blocks, ALongInsertFillsBlocksInOrder)
{
    const std::string text = pattern(25000);
    ASSERT_TRUE(insertAt(buffer, 0, text));
    // Blocks fill to 10000 in order, and only the last holds the remainder.
    EXPECT_THAT(blockLengths(buffer), ElementsAre(10000, 10000, 5000));
    EXPECT_EQ(textOf(buffer), text);
    EXPECT_EQ(buffer.verifyIntegrity(), "");
}

TEST_F(Blocks, AByteInsideAFullBlockSplitsItAndEndsTheHead)
{
    const std::string text = pattern(10000);
    insertAt(buffer, 0, text);
    insertAt(buffer, 4000, "X");
    // The full block splits at 4000. The head takes the new byte (4001) and the tail keeps the
    // other 6000 bytes.
    EXPECT_THAT(blockLengths(buffer), ElementsAre(4001, 6000));
    EXPECT_EQ(textOf(buffer), text.substr(0, 4000) + "X" + text.substr(4000));
    EXPECT_EQ(buffer.verifyIntegrity(), "");
}

// Where text typed at the start of a block goes, by how full its neighbours are.
TEST_F(Blocks, InsertingAtABlockStartPrefersThePredecessor)
{
    struct Case {
        const char* what;
        Position trimFirst;  // bytes taken out of the first of two blocks beforehand
        Position secondLength;
        std::vector<Position> after;
    };
    // First case: 15000 bytes make blocks of 10000 and 5000. Trimming 10 leaves 9990 and 5000, and
    // the byte at 9990 joins the end of the first block, giving 9991. A full first block pushes it
    // to the front of the second, and two full blocks get a new block of 1 between them.
    const Case cases[] = {
        {"predecessor has room: its end", 10, 5000, {9991, 5000}},
        {"predecessor full: the front of the block", 0, 5000, {10000, 5001}},
        {"both full: a new block between them", 0, 10000, {10000, 1, 10000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh buffer per case, because each case needs its own starting layout.
        auto owned = std::make_unique<TextBuffer>();
        TextBuffer& buffer = *owned;
        std::string model = pattern(10000 + c.secondLength);
        insertAt(buffer, 0, model);
        removeAt(buffer, 0, c.trimFirst);
        model.erase(0, static_cast<std::size_t>(c.trimFirst));
        const Position boundary = 10000 - c.trimFirst;
        insertAt(buffer, boundary, "X");
        model.insert(static_cast<std::size_t>(boundary), "X");
        EXPECT_EQ(blockLengths(buffer), c.after);
        EXPECT_EQ(textOf(buffer), model);
        EXPECT_EQ(buffer.verifyIntegrity(), "");
    }
}

TEST_F(Blocks, DeletingABlocksBytesRemovesTheBlockAndDeletingAllLeavesOneEmpty)
{
    // The second block holds the 9000 newlines and the first 1000 bytes of the last pattern; the
    // other 4000 go to a third block.
    insertAt(buffer, 0, pattern(10000) + std::string(9000, '\n') + pattern(5000));
    ASSERT_THAT(blockLengths(buffer), ElementsAre(10000, 10000, 4000));
    EXPECT_EQ(buffer.newlineCount(), 9000);

    // Removes exactly the second block, so that block goes, with every newline it held.
    removeAt(buffer, 10000, 10000);
    EXPECT_THAT(blockLengths(buffer), ElementsAre(10000, 4000));
    EXPECT_EQ(buffer.newlineCount(), 0) << "the 9000 newlines all went";
    EXPECT_EQ(buffer.verifyIntegrity(), "");

    removeAt(buffer, 0, buffer.size());
    EXPECT_THAT(blockLengths(buffer), ElementsAre(0));
    EXPECT_EQ(buffer.size(), 0);
    EXPECT_EQ(buffer.newlineCount(), 0);
    EXPECT_EQ(buffer.verifyIntegrity(), "");
    EXPECT_TRUE(insertAt(buffer, 0, "again"));
    EXPECT_EQ(textOf(buffer), "again");
}

TEST_F(Blocks, ADeleteAcrossBlocksCutsTheFirstAndKeepsTheLastsTail)
{
    std::string model = pattern(25000);
    insertAt(buffer, 0, model);
    // Deletes bytes 9000 to 20999: the first block keeps 9000, the second goes and the third keeps
    // its last 4000. The two survivors are not merged.
    removeAt(buffer, 9000, 12000);
    model.erase(9000, 12000);
    EXPECT_THAT(blockLengths(buffer), ElementsAre(9000, 4000));
    EXPECT_EQ(textOf(buffer), model);
    EXPECT_EQ(buffer.verifyIntegrity(), "");
}

TEST_F(Blocks, ReadsOutsideTheTextYieldZero)
{
    insertAt(buffer, 0, "abc");
    ReadAccess access(buffer);
    // Each position outside 0 to size - 1, including the extremes of Position, reads as 0 with no
    // overflow.
    for (const Position p : {-1, 3, 3 + 100, std::numeric_limits<Position>::min(), std::numeric_limits<Position>::max()})
        EXPECT_EQ(buffer.charAt(access.slot(), p), 0) << p;
    EXPECT_EQ(buffer.charAt(access.slot(), 2), 'c');
    // charAt also works without a slot.
    EXPECT_EQ(buffer.charAt(-1), 0);
    EXPECT_EQ(buffer.charAt(0), 'a');
}

TEST_F(Blocks, CharAtWalksBothWaysAcrossBlocks)
{
    const std::string text = pattern(35000);
    insertAt(buffer, 0, text);
    ReadAccess access(buffer);
    // The order goes from the end to the start and onto both sides of each boundary (9999/10000,
    // 19999/20000).
    for (const Position p : {34999, 0, 20000, 19999, 10000, 9999, 30001})
        EXPECT_EQ(buffer.charAt(access.slot(), p), text[static_cast<std::size_t>(p)]) << p;
}

TEST_F(Blocks, CountNewlinesCountsTheRangeAcrossBlocks)
{
    std::string text = pattern(25000);
    // A newline every 100 bytes from 0, so 250 in all.
    for (std::size_t i = 0; i < text.size(); i += 100)
        text[i] = '\n';
    insertAt(buffer, 0, text);
    ReadAccess access(buffer);
    EXPECT_EQ(buffer.countNewlines(access.slot(), 0, 25000), 250);
    // The end is exclusive: 9950 to 20001 takes the newlines at 10000 through 20000, which is 101,
    // and 1 to 100 takes none. Out-of-range ends are clamped, and a reversed range counts 0.
    EXPECT_EQ(buffer.countNewlines(access.slot(), 9950, 20001), 101);
    EXPECT_EQ(buffer.countNewlines(access.slot(), 1, 100), 0);
    EXPECT_EQ(buffer.countNewlines(access.slot(), -50, 100000), 250) << "clamped to the text";
    EXPECT_EQ(buffer.countNewlines(access.slot(), 300, 200), 0);
}

TEST_F(Blocks, TheLongLinesFlagNeedsALineOfMoreThan5000Bytes)
{
    struct Case {
        const char* what;
        std::string piece;
        bool longLines;
    };
    const std::string line5000(5000, 'x');
    // A line is long when it runs past 5000 bytes with its newline counted; an unterminated tail
    // of exactly 5000 is not.
    const Case cases[] = {
        {"5001 bytes without a newline", line5000 + "x", true},
        {"5000 bytes without a newline", line5000, false},
        {"5000 bytes and their newline", line5000 + "\n", true},
        {"4999 bytes and their newline", std::string(4999, 'x') + "\n", false},
        {"a long line between short ones", "ab\n" + line5000 + "x\ncd", true},
        {"short lines, then an unterminated tail of 5000", "ab\n" + line5000, false},
    };
    for (const Case& c : cases) {
        auto owned = std::make_unique<TextBuffer>();
        TextBuffer& buffer = *owned;
        insertAt(buffer, 0, c.piece);
        EXPECT_EQ(buffer.longLines(), c.longLines) << c.what;
    }
}

TEST_F(Blocks, LinesAreMeasuredInsideTheInsertedPieceOnly)
{
    // Only the bytes of one insert are measured, so two 3000-byte pieces that join into one line
    // leave the flag off.
    insertAt(buffer, 0, std::string(3000, 'x'));
    insertAt(buffer, 3000, std::string(3000, 'y'));
    EXPECT_FALSE(buffer.longLines()) << "two pieces of 3000 make one line of 6000, but neither piece holds it";
    // notifyLoaded(false, ...) clears the flag, so the 6000-byte insert after it is judged alone.
    buffer.notifyLoaded(false, false);
    insertAt(buffer, 0, std::string(6000, 'z'));
    EXPECT_TRUE(buffer.longLines());
    buffer.notifyLoaded(false, false);
    EXPECT_FALSE(buffer.longLines()) << "the loader's report clears it";
}

TEST_F(Blocks, EditsOutsideTheTextChangeNothing)
{
    insertAt(buffer, 0, "abc");
    // The flag is cleared first, so modified() afterwards shows that none of the refused or empty
    // edits counted.
    buffer.setModified(false);
    EXPECT_FALSE(insertAt(buffer, -1, "x"));
    // Position 4 is past the end of a 3-byte text and is refused; 3 would append.
    EXPECT_FALSE(insertAt(buffer, 4, "x"));
    EXPECT_TRUE(insertAt(buffer, 1, ""));
    EXPECT_EQ(removeAt(buffer, -1, 2), 0);
    EXPECT_EQ(removeAt(buffer, 3, 1), 0);
    EXPECT_EQ(removeAt(buffer, 0, 0), 0);
    EXPECT_EQ(removeAt(buffer, 0, -5), 0);
    EXPECT_EQ(textOf(buffer), "abc");
    EXPECT_FALSE(buffer.modified());
    EXPECT_EQ(buffer.undoHistory().entryCount(), 1u) << "only the first insert was recorded";
}

TEST_F(Blocks, AnOverlongDeleteIsCutAtTheEnd)
{
    insertAt(buffer, 0, "abcdef");
    // The length is cut at the end of the text: from 2 with length 100 removes the 4 bytes there,
    // and the maximum length does not overflow.
    EXPECT_EQ(removeAt(buffer, 2, 100), 4);
    EXPECT_EQ(textOf(buffer), "ab");
    EXPECT_EQ(removeAt(buffer, 1, std::numeric_limits<Position>::max()), 1);
    EXPECT_EQ(textOf(buffer), "a");
}

TEST_F(Blocks, BlocksForWritingCoverTheTextInOrder)
{
    const std::string text = pattern(23456);
    insertAt(buffer, 0, text);
    ReadAccess access(buffer);
    // Each cursor keeps its own place, and the loop interleaves the two walks, so neither disturbs
    // the other.
    BlockCursor first;
    BlockCursor second;  // a second walk at the same time, as a save and an autosave do
    std::string one;
    std::string two;
    auto a = buffer.firstBlockForWriting(first);
    auto b = buffer.firstBlockForWriting(second);
    while (a || b) {
        if (a) {
            one += *a;
            a = buffer.nextBlockForWriting(first);
        }
        if (b) {
            two += *b;
            b = buffer.nextBlockForWriting(second);
        }
    }
    EXPECT_EQ(one, text);
    EXPECT_EQ(two, text);
}

// Reads the whole file as binary bytes.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

TEST_F(Blocks, DumpBlocksWritesTheBlockTableAndTheBytes)
{
    test::TempDirectory home;
    // With XDG_CONFIG_HOME pointing at home, the relative name "out" lands in home/Zav.
    test::ScopedEnvironment config("XDG_CONFIG_HOME", home.path().c_str());
    insertAt(buffer, 0, std::string(10000, 'a') + "b\nc");
    ASSERT_TRUE(buffer.dumpBlocks("out"));

    const std::string table = readFile(home / "Zav/out");
    // One line per block: its index, its length and an address.
    const std::regex expectedTable("Count: 0, size: 10000, 0x[0-9a-f]+\nCount: 1, size: 3, 0x[0-9a-f]+\n");
    EXPECT_TRUE(std::regex_match(table, expectedTable)) << table;

    const std::string stars(50, '*');
    // The bytes go to the name with "2" added, each block headed by its index between two lines of
    // 50 stars.
    EXPECT_EQ(readFile(home / "Zav/out2"),
              stars + "\n* 0\n" + stars + "\n" + std::string(10000, 'a') + "\n" + stars + "\n* 1\n" + stars + "\nb\nc\n");

    const std::string absolute = home / "elsewhere";
    // An absolute name is used as given; a name in a missing directory returns false.
    ASSERT_TRUE(buffer.dumpBlocks(absolute));
    EXPECT_EQ(readFile(absolute + "2"), readFile(home / "Zav/out2"));
    EXPECT_FALSE(buffer.dumpBlocks(home / "missing/dir/out"));
}

}  // namespace
}  // namespace zav

namespace zav {
namespace {

// Finding the n-th newline forward and back, across block boundaries (the text
// spans three blocks, with newlines at every 7th byte and at the very ends).
TEST_F(Blocks, FindsTheNthNewlineAcrossBlocks)
{
    // Newlines at 0, 7, 14 and so on, plus the last byte 24999, over three blocks.
    std::string text(25000, 'x');
    for (std::size_t i = 0; i < text.size(); i += 7)
        text[i] = '\n';
    text.back() = '\n';
    insertAt(buffer, 0, text);
    const std::string_view all = text;
    // Model: the position of the n-th newline at or after from, or -1 if there are not n. From 0
    // with count 1 gives 0, and from 1 with count 1 gives 7.
    const auto nthForward = [&](Position from, Position n) -> Position {
        std::size_t at = static_cast<std::size_t>(from);
        for (; n > 0; --n, ++at) {
            at = all.find('\n', at);
            if (at == std::string_view::npos)
                return -1;
        }
        return static_cast<Position>(at - 1);
    };
    // Model: the n-th newline strictly before before, or -1. Back from 7 with count 1 gives 0, and
    // back from 0 gives -1.
    const auto nthBackward = [&](Position before, Position n) -> Position {
        std::size_t at = static_cast<std::size_t>(before);
        for (; n > 0; --n) {
            if (at == 0)
                return -1;
            at = all.rfind('\n', at - 1);
            if (at == std::string_view::npos)
                return -1;
        }
        return static_cast<Position>(at);
    };
    ReadAccess access(buffer);
    struct Case {
        Position at;
        Position count;
    };
    // Starts on and next to each block boundary, counts that cross blocks or run out, 25000 past
    // the last byte, and a count of 0.
    const Case cases[] = {{0, 1}, {1, 1}, {9995, 3}, {9999, 1}, {10000, 1}, {0, 100}, {0, 3000}, {24990, 2},
                          {24999, 1}, {24999, 2}, {25000, 1}, {12345, 1000}, {7, 1}, {5, 0}};
    for (const Case& c : cases) {
        // A count below 1 gives -1 in both directions.
        EXPECT_EQ(buffer.findNewline(access.slot(), c.at, c.count), c.count < 1 ? -1 : nthForward(c.at, c.count))
            << "forward from " << c.at << " count " << c.count;
        EXPECT_EQ(buffer.findNewlineBack(access.slot(), c.at, c.count), c.count < 1 ? -1 : nthBackward(c.at, c.count))
            << "back from " << c.at << " count " << c.count;
    }
}

}  // namespace
}  // namespace zav
