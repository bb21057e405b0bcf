/*
 * Tests the string table: parse reads lines of the form "number: text", requiring line n to carry
 * number n and reporting the first line that does not. lookupString and formatString answer from
 * the table installed by setStringTable and name the number when it is absent. loadStringTable
 * shows a warning through RecordingUserInterface and keeps the old table on failure, and lookups
 * stay right while other threads look up and replace the table.
 */
#include "state/StringTable.h"

#include "RecordingUserInterface.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <climits>
#include <thread>

namespace zav {
namespace {

using namespace std::string_literals;

// Texts are numbered from 1; collects texts 1 through count in order.
std::vector<std::string> textsOf(const StringTable& table)
{
    std::vector<std::string> texts;
    for (int n = 1; n <= static_cast<int>(table.count()); ++n)
        texts.push_back(*table.find(n));
    return texts;
}

struct ParseCase {
    const char* name;
    std::string contents;
    int errorLine;  // 0: parses
    std::vector<std::string> texts;
};

TEST(StringTableTest, ParsesNumberedLinesAndReportsTheFirstLineOutOfNumber)
{
    const std::string fits = "1: " + std::string(995, 'x') + "\n";      // 999 bytes with its line feed
    const std::string tooLong = "1: " + std::string(996, 'x') + "\n";   // the line feed lands in a second read
    const ParseCase cases[] = {
        {"numbered lines", "1: one\n2: two\n3: three\n", 0, {"one", "two", "three"}},
        {"wrong number at line 3", "1: a\n2: b\n4: c\n5: d\n", 3, {}},
        {"carriage returns dropped", "1: a\r\n2: b\r\r\n", 0, {"a", "b"}},
        {"last line without line feed", "1: a\n2: b", 0, {"a", "b"}},
        {"number read like atoi", "  +1: a\n2x: b\n02: c\n", 3, {}},
        {"blanks, sign and trailing letters", "  +1: a\n2x: b\n", 0, {"a", "b"}},
        {"text keeps inner colons and blanks", "1: a: b  \n", 0, {"a: b  "}},
        {"any character after the colon is skipped", "1:-text\n", 0, {"text"}},
        {"no colon: numbered by the whole line", "1\n2: b\n", 0, {"", "b"}},
        {"colon at the end", "1:\n2:x\n", 0, {"", ""}},
        {"zero byte ends the text", "1: ab\0cd\n"s, 0, {"ab"}},
        {"empty line", "1: a\n\n2: b\n", 2, {}},
        {"line of 999 bytes", fits, 0, {std::string(995, 'x')}},
        {"line of 1000 bytes splits and fails", tooLong, 2, {}},
        {"empty file", "", 0, {}},
    };
    for (const ParseCase& c : cases) {
        int errorLine = 0;
        const auto table = StringTable::parse(c.contents, errorLine);
        if (c.errorLine == 0) {
            ASSERT_TRUE(table) << c.name << ": error at line " << errorLine;
            EXPECT_EQ(textsOf(*table), c.texts) << c.name;
        } else {
            EXPECT_FALSE(table) << c.name;
            EXPECT_EQ(errorLine, c.errorLine) << c.name;
        }
    }
}

TEST(StringTableTest, LookupOutsideTheTableNamesTheNumber)
{
    // Texts are numbered 1 to 3; any other number, down to INT_MIN, gives the number followed by "
    // not found".
    setStringTable(StringTable({{"first"}, {"second"}, {"third"}}));
    const std::pair<int, const char*> cases[] = {
        {1, "first"}, {3, "third"}, {0, "0 not found"}, {-5, "-5 not found"},
        {4, "4 not found"}, {INT_MIN, "-2147483648 not found"},
    };
    for (const auto& [number, expected] : cases)
        EXPECT_EQ(lookupString(number), expected) << number;
}

TEST(StringTableTest, FormatStringFormatsTheTableText)
{
    setStringTable(StringTable({{"%s has %d lines"}}));
    EXPECT_EQ(formatString(1, {"a.c", 12}), "a.c has 12 lines");
    // A missing number gives the not-found text and its arguments go unused.
    EXPECT_EQ(formatString(2, {"ignored"}), "2 not found");
}

TEST(StringTableTest, LoadFailureShowsTheErrorBoxAndKeepsTheTable)
{
    test::TempDirectory directory;
    test::RecordingUserInterface ui;
    setStringTable(StringTable({{"kept"}}));

    EXPECT_FALSE(loadStringTable(directory.write("english.prp", "1: a\n2: b\n4: c\n")));
    EXPECT_FALSE(loadStringTable(directory / "missing.prp"));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].title, "Strings properties error");
    EXPECT_EQ(ui.messages[0].text, "string properties error at line 3");
    EXPECT_EQ(ui.messages[0].type, MessageBox::kWarning);
    EXPECT_EQ(ui.messages[1].text, "string properties error at line 1");
    EXPECT_EQ(lookupString(1), "kept");

    // A good load installs the new table and shows no further message.
    EXPECT_TRUE(loadStringTable(directory.write("good.prp", "1: one\n2: two\n")));
    EXPECT_EQ(lookupString(2), "two");
    EXPECT_EQ(ui.messages.size(), 2u);
}

// Commands run on several threads at once; each must get its own "not found" text
// while the table may even be replaced.
TEST(StringTableTest, LookupsFromManyThreadsGetTheirOwnTexts)
{
    setStringTable(StringTable({{"one"}}));
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 2000; ++i) {
                // Numbers differ per thread, so a not-found text shared between threads would
                // carry another thread's number.
                const int number = 1000 + t * 10000 + i;
                if (lookupString(number) != std::to_string(number) + " not found")
                    ++wrong;
                if (lookupString(1) != "one")
                    ++wrong;
            }
        });
    }
    // A fifth thread keeps installing a table with the same text, so lookups of 1 must see "one"
    // before, during and after each replacement.
    threads.emplace_back([] {
        for (int i = 0; i < 200; ++i)
            setStringTable(StringTable({{"one"}}));
    });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace zav
