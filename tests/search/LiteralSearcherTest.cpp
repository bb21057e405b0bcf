/*
 * Tests LiteralSearcher, which finds a fixed needle forward or backward inside [from, to) and can
 * fold case and require whole words delimited by kDelimitors. A table pins single cases, including
 * overlaps, range edges, bytes above 127 and an embedded zero byte. A seeded random run compares
 * every option combination against a byte-by-byte reference search. A last test reads a large
 * TextBuffer through its blocks under a ReadAccess. The result is an optional position, with
 * nullopt when there is no match.
 */
#include "search/LiteralSearcher.h"

#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "commands/TextCommands.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>

namespace zav {
namespace {

const std::string kDelimitors = " \t,.;:\r\n";

struct LiteralCase {
    std::string needle;
    std::string text;
    bool ignoreCase;
    bool wholeWords;
    bool backward;
    Position from;
    Position to;  // -1: the end of the text
    // The start of the expected match, or nullopt when none fits the range.
    std::optional<Position> expected;
};

std::ostream& operator<<(std::ostream& out, const LiteralCase& c)
{
    return out << "'" << c.needle << "' in '" << c.text << "'" << (c.ignoreCase ? " u" : "")
               << (c.wholeWords ? " w" : "") << (c.backward ? " b" : "") << " [" << c.from << ", " << c.to << ")";
}

class LiteralTable : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(LiteralTable, FindsTheExpectedMatch)
{
    const LiteralCase& c = GetParam();
    const LiteralSearcher searcher(c.needle, {c.ignoreCase, c.wholeWords, kDelimitors});
    // Maps the -1 marker to the text size so the search covers the whole text.
    const Position to = c.to < 0 ? static_cast<Position>(c.text.size()) : c.to;
    const auto found = c.backward ? searcher.backward(c.text, c.from, to) : searcher.forward(c.text, c.from, to);
    EXPECT_EQ(found, c.expected);
}

// "aa" in "aaaa" from 1 finds 1, so matches may overlap. Backward on "xxabcxxabc" in [3, 9) finds
// nothing, because the match at 7 would end at 10 and the one at 2 starts before 3. An empty
// needle never matches.
INSTANTIATE_TEST_SUITE_P(
    Cases, LiteralTable,
    ::testing::Values(
        LiteralCase{"abc", "xxabcxxabc", false, false, false, 0, -1, 2},
        LiteralCase{"abc", "xxabcxxabc", false, false, false, 3, -1, 7},
        LiteralCase{"abc", "xxabcxxabc", false, false, false, 0, 4, std::nullopt},
        LiteralCase{"abc", "xxabcxxabc", false, false, true, 0, -1, 7},
        LiteralCase{"abc", "xxabcxxabc", false, false, true, 0, 9, 2},
        LiteralCase{"abc", "xxabcxxabc", false, false, true, 3, 9, std::nullopt},
        LiteralCase{"aa", "aaaa", false, false, false, 1, -1, 1},
        LiteralCase{"aa", "aaaa", false, false, true, 0, 3, 1},
        LiteralCase{"ABC", "xxabc", true, false, false, 0, -1, 2},
        LiteralCase{"abc", "xxABC", false, false, false, 0, -1, std::nullopt},
        LiteralCase{"\xe9t\xe9", "\xc9T\xc9", true, false, false, 0, -1, 0},
        // Whole words: the buffer's edges count as delimitors.
        LiteralCase{"int", "int x", false, true, false, 0, -1, 0},
        LiteralCase{"int", "print int", false, true, false, 0, -1, 6},
        LiteralCase{"int", "print int", false, true, true, 0, -1, 6},
        LiteralCase{"int", "print", false, true, false, 0, -1, std::nullopt},
        LiteralCase{"int", "int\r\n", false, true, true, 0, -1, 0},
        LiteralCase{"", "abc", false, false, false, 0, -1, std::nullopt},
        LiteralCase{"abcd", "abc", false, false, false, 0, -1, std::nullopt},
        LiteralCase{std::string("\0A", 2), std::string("x\0A", 3), false, false, false, 0, -1, 1}),
    [](const auto& info) { return test::caseName(info.index, info.param.needle + " in " + info.param.text); });

// --- Against a naive reference ------------------------------------------------------

bool naiveMatchAt(const std::string& text, const std::string& needle, Position at, bool ignoreCase, bool wholeWords)
{
    // Callers keep at + needle.size() within the text, which naiveSearch ensures by requiring at +
    // length <= to.
    for (std::size_t i = 0; i < needle.size(); ++i) {
        unsigned char a = static_cast<unsigned char>(text[static_cast<std::size_t>(at) + i]);
        unsigned char b = static_cast<unsigned char>(needle[i]);
        if (ignoreCase) {
            a = toUpperCharacter(a);
            b = toUpperCharacter(b);
        }
        if (a != b)
            return false;
    }
    if (!wholeWords)
        return true;
    // The whole-word test looks at the real text around the match, not at the range edges, and
    // treats the start and end of the text as delimiters.
    const auto isDelimitor = [](char c) { return kDelimitors.find(c) != std::string::npos; };
    const auto end = static_cast<std::size_t>(at) + needle.size();
    return (at == 0 || isDelimitor(text[static_cast<std::size_t>(at) - 1])) &&
           (end >= text.size() || isDelimitor(text[end]));
}

// Forward tries every start from from upward and backward every start from to - length downward,
// so the first hit is the leftmost or the rightmost match fully inside [from, to).
std::optional<Position> naiveSearch(const std::string& text, const std::string& needle, Position from, Position to,
                                    bool ignoreCase, bool wholeWords, bool backward)
{
    const auto length = static_cast<Position>(needle.size());
    if (length == 0)
        return std::nullopt;
    if (!backward) {
        for (Position at = from; at + length <= to; ++at) {
            if (naiveMatchAt(text, needle, at, ignoreCase, wholeWords))
                return at;
        }
    } else {
        // When the needle is longer than the range, to - length < from and the loop does not run.
        for (Position at = to - length; at >= from; --at) {
            if (naiveMatchAt(text, needle, at, ignoreCase, wholeWords))
                return at;
        }
    }
    return std::nullopt;
}

TEST(LiteralSearcher, AgreesWithANaiveSearchOnRandomTexts)
{
    // Mixes both cases, delimiters, "\r\n" and bytes above 127, so case folding beyond ASCII and
    // word edges are exercised.
    const std::string alphabet = "abAB \r\n\xe9\xc9.";
    // A fixed seed makes each round, and any failure, repeatable.
    std::mt19937 random(20261215);
    const auto pick = [&](std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::string text = pick(random() % 60);
        const std::string needle = pick(1 + random() % 4);
        const auto size = static_cast<Position>(text.size());
        // from is in [0, size] and to in [from, size]. An empty text gives the range [0, 0).
        const Position from = size == 0 ? 0 : static_cast<Position>(random() % static_cast<unsigned>(size + 1));
        const Position to = from + static_cast<Position>(random() % static_cast<unsigned>(size - from + 1));
        // Bits 0, 1 and 2 select ignoreCase, wholeWords and backward, so the eight values cover
        // every combination.
        for (int options = 0; options < 8; ++options) {
            const bool ignoreCase = options & 1;
            const bool wholeWords = options & 2;
            const bool backward = options & 4;
            const LiteralSearcher searcher(needle, {ignoreCase, wholeWords, kDelimitors});
            const auto found = backward ? searcher.backward(text, from, to) : searcher.forward(text, from, to);
            // Printing the case through LiteralCase's operator<< shows the needle, text, options
            // and range of the first mismatch.
            ASSERT_EQ(found, naiveSearch(text, needle, from, to, ignoreCase, wholeWords, backward))
                << LiteralCase{needle, text, ignoreCase, wholeWords, backward, from, to, std::nullopt};
        }
    }
}

TEST(LiteralSearcher, ReadsABufferAcrossItsBlocks)
{
    auto buffer = std::make_unique<TextBuffer>();
    std::string text;
    // 5000 lines make a text large enough to span several blocks of the buffer.
    for (int i = 0; i < 5000; ++i)
        text += "line " + std::to_string(i) + " of the text\r\n";
    {
        WriteAccess access(*buffer);
        buffer->insertText(access.slot(), 0, text);
    }
    // "4999 of" occurs only on the last line. The case-folded needle must find it both forward and
    // backward, and nothing after it.
    const LiteralSearcher searcher("4999 OF", {true, false, kDelimitors});
    const auto expected = static_cast<Position>(text.find("4999 of"));
    ReadAccess access(*buffer);
    EXPECT_EQ(searcher.forward(*buffer, access.slot(), 0, buffer->size()), expected);
    EXPECT_EQ(searcher.backward(*buffer, access.slot(), 0, buffer->size()), expected);
    EXPECT_EQ(searcher.forward(*buffer, access.slot(), expected + 1, buffer->size()), std::nullopt);
}

}  // namespace
}  // namespace zav
