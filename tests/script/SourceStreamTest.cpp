/*
 * Tests SourceStream, which hands out source bytes one at a time while tracking line and column.
 * The cases check how tabs and line breaks move the position, and that unreadChar restores it
 * exactly. They also cover what happens at the end and with unreadable files, that bytes come out
 * unsigned, and that a moved stream still reads its text.
 */
#include "script/SourceStream.h"

#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <string>

namespace zav {
namespace {

// Defaulted equality lets EXPECT_EQ compare a whole position at once.
struct Position {
    int line;
    int column;
    bool operator==(const Position&) const = default;
};

// The position after reading every character of text.
Position positionAfter(std::string_view text)
{
    // Reads until kEnd; line and column both start at 1, so the empty text gives {1, 1}.
    SourceStream stream = SourceStream::fromString(text);
    while (stream.readChar() != SourceStream::kEnd) {
    }
    return {stream.line(), stream.column()};
}

TEST(SourceStream, CountsColumnsWithTabStopsEveryEightColumns)
{
    struct Case {
        const char* text;
        Position after;
    } const cases[] = {
        {"", {1, 1}},
        {"abc", {1, 4}},
        {"\t", {1, 9}},          // a tab in column 1 moves to 9
        {"abcd\t", {1, 9}},      // in column 5 to 9
        {"abcdefgh\t", {1, 17}}, // in column 9 to 17
        {"abcdefg\t", {1, 9}},   // in column 8 to 9
        {"a\nb", {2, 2}},
        {"a\n\n", {3, 1}},
        {"\r\n\t x", {2, 11}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(positionAfter(c.text), c.after) << '"' << c.text << '"';
}

TEST(SourceStream, UnreadingStepsBackOverTheLastCharacterExactly)
{
    SourceStream stream = SourceStream::fromString("ab\tc\nd");
    // Each round reads one character twice, so five rounds cover a, b, the tab, c and the line
    // break; stepping back over the tab and the line break must restore the column exactly.
    for (int i = 0; i < 5; ++i) {
        const int line = stream.line();
        const int column = stream.column();
        const int ch = stream.readChar();
        stream.unreadChar(ch);
        EXPECT_EQ(stream.line(), line);
        EXPECT_EQ(stream.column(), column);
        EXPECT_EQ(stream.readChar(), ch) << "the same character comes again";
    }
}

TEST(SourceStream, TheEndIsNotACharacter)
{
    SourceStream stream = SourceStream::fromString("x");
    EXPECT_FALSE(stream.atEnd());
    EXPECT_EQ(stream.readChar(), 'x');
    EXPECT_TRUE(stream.atEnd());
    EXPECT_EQ(stream.readChar(), SourceStream::kEnd);
    // Unreading kEnd is ignored, so the column stays at 2 after the single character.
    stream.unreadChar(SourceStream::kEnd);
    EXPECT_EQ(stream.column(), 2) << "the end leaves the position alone";

    SourceStream empty = SourceStream::fromString("");
    // At the very start there is nothing to step back over, so the unread character is dropped
    // rather than delivered.
    empty.unreadChar('q');
    EXPECT_EQ(empty.readChar(), SourceStream::kEnd) << "nothing to step back over at the start";
}

TEST(SourceStream, DeliversEveryByteAsItsUnsignedValue)
{
    // 0xFF is a letter of the code page (y with diaeresis), not the end of the source.
    SourceStream stream = SourceStream::fromString(std::string_view("\xFF\xE9\0z", 4));
    EXPECT_EQ(stream.readChar(), 0xFF);
    EXPECT_EQ(stream.readChar(), 0xE9);
    EXPECT_EQ(stream.readChar(), 0);
    EXPECT_EQ(stream.readChar(), 'z');
    EXPECT_EQ(stream.readChar(), SourceStream::kEnd);
}

TEST(SourceStream, AFileSourceReadsTheFileAndKeepsItsPath)
{
    test::TempDirectory directory;
    const std::string path = directory.write("z/a.z", "x\r\n\xFFy");
    SourceStream stream = SourceStream::fromFile(path);
    EXPECT_TRUE(stream.isOpen());
    EXPECT_EQ(stream.kind(), SourceStream::Kind::File);
    EXPECT_EQ(stream.path(), path);
    std::string read;
    for (int ch = stream.readChar(); ch != SourceStream::kEnd; ch = stream.readChar())
        read.push_back(static_cast<char>(ch));
    EXPECT_EQ(read, "x\r\n\xFFy");
    EXPECT_EQ(stream.line(), 2);
    EXPECT_TRUE(stream.atEnd());
}

TEST(SourceStream, AFileThatCannotBeReadHasNoCharacters)
{
    test::TempDirectory directory;
    // A missing file and a directory both give a stream that is not open, keeps its path and reads
    // as empty.
    for (const std::string& path : {directory / "missing.z", directory.mkdir("folder.z")}) {
        SourceStream stream = SourceStream::fromFile(path);
        EXPECT_FALSE(stream.isOpen()) << path;
        EXPECT_EQ(stream.path(), path);
        EXPECT_EQ(stream.readChar(), SourceStream::kEnd);
    }
}

TEST(SourceStream, AMovedFileSourceStillReadsItsText)
{
    test::TempDirectory directory;
    SourceStream moved = SourceStream::fromFile(directory.write("a.z", "ok"));
    // The text loaded before the move must be readable through the new object.
    SourceStream stream = std::move(moved);
    EXPECT_EQ(stream.readChar(), 'o');
    EXPECT_EQ(stream.readChar(), 'k');
}

}  // namespace
}  // namespace zav
