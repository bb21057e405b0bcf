/*
 * Checks the parsing of option letters, the conversion of hex text to bytes, and the expansion of
 * group and byte escapes in replacement text.
 */
#include "search/SearchOptions.h"
#include "search/SearchText.h"

#include <gtest/gtest.h>

namespace zav {
namespace {

TEST(SearchOptions, ReadsLettersAnyOrderAndLength)
{
    // x and ? are not option letters and are skipped. letters() gives the set letters back in its
    // own order, here "ugan", whatever order they came in.
    const SearchOptions options = SearchOptions::parse("nagxx?u");
    EXPECT_TRUE(options.noPrompt && options.again && options.pattern && options.ignoreCase);
    EXPECT_FALSE(options.backward || options.fromStart || options.hex);
    EXPECT_EQ(options.letters(), "ugan");
    // Letters repeated past any length limit still mean what they say.
    EXPECT_EQ(SearchOptions::parse("dddddddddddddddddddddddddb").letters(), "db");
    // Parsing what letters() returns gives the same options as the letters in any other order.
    EXPECT_EQ(SearchOptions::parse(SearchOptions::parse("rnahgwusbd").letters()), SearchOptions::parse("dbsuwghanr"));
}

TEST(HexText, ConvertsDigitPairsAndLoneDigits)
{
    // Spaces separate digit pairs and may be left out. A lone digit becomes one byte, so "414" is
    // A and then 4. nullopt marks text that is rejected.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"41 42", std::string("AB")},
        {"4142", std::string("AB")},
        {"0 41", std::string("\0A", 2)},
        {"00 41", std::string("\0A", 2)},
        {"6a 7", std::string("j\x07")},
        {"  ", std::string()},
        {"4g", std::nullopt},
        {"x41", std::nullopt},
        {"414", std::string("A\x04")},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(hexToBytes(text), bytes) << text;
}

TEST(Replacement, ExpandsGroupAndByteEscapes)
{
    const std::vector<std::string> groups{"one", "two"};
    // A backslash before a letter that is not an escape keeps the backslash and drops the letter:
    // "\n" gives "\" and "\xg1" gives "\g1". A trailing backslash stays.
    const std::pair<std::string, std::string> cases[] = {
        {"<\\1>", "<one>"},
        {"\\2\\1", "twoone"},
        {"[\\3]", "[]"},  // beyond the pattern's groups: nothing
        {"\\x41\\x6a", "Aj"},
        {"a\\\\b", "a\\b"},
        {"a\\nb", "a\\b"},
        {"\\0", "\\"},
        {"end\\", "end\\"},
        {"\\xg1", "\\g1"},
    };
    for (const auto& [replacement, result] : cases)
        EXPECT_EQ(expandReplacement(replacement, groups), result) << replacement;
}

}  // namespace
}  // namespace zav
