/*
 * Tests findText and replaceText on a PlainTarget, which holds text, cursor, marked block and
 * queued answers and records the messages and questions it receives. Table-driven cases give text,
 * search, options and cursor, and check the match, block, cursor and text afterwards. Further
 * tests cover stepping through occurrences, pattern groups, answers to replace questions,
 * multi-file answers and undo. Progress messages are checked too, and a random comparison is made
 * with a naive left-to-right replace. The expected messages are texts of the string table loaded
 * for the suite.
 */
#include "search/FindReplace.h"

#include "PlainTarget.h"
#include "state/StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace zav {
namespace {

using test::PlainTarget;

class WithStrings : public ::testing::Test {
protected:
    // Loaded once per suite because expected messages such as "Search text not found" are texts
    // from this table.
    static void SetUpTestSuite() { ASSERT_TRUE(loadStringTable(std::string(ZAV_SOURCE_DATA_DIR) + "english.prp")); }
};

// --- Find ---------------------------------------------------------------------------

struct FindCase {
    std::string name;
    std::string text;
    std::string search;
    std::string options;
    Position cursor;
    // Empty means no block is marked before the search.
    std::optional<TextRange> block;  // marked before the search
    // Expected: the match, and the cursor afterwards; no match leaves both.
    std::optional<TextRange> match;
    Position cursorAfter;
};

std::ostream& operator<<(std::ostream& out, const FindCase& c)
{
    return out << c.name;
}

class FindTable : public WithStrings, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindTable, MovesCursorAndMarksTheMatch)
{
    const FindCase& c = GetParam();
    PlainTarget target(c.text, c.cursor);
    target.setBlock(c.block);
    const FindResult result = findText(target, c.search, SearchOptions::parse(c.options));
    EXPECT_EQ(result.found, c.match.has_value());
    EXPECT_EQ(target.cursor(), c.cursorAfter);
    if (c.match) {
        EXPECT_EQ(target.block(), c.match);
        EXPECT_TRUE(target.messages.empty());
    } else {
        // Without a match the block must stay as it was, and only the not-found message is
        // written.
        EXPECT_EQ(target.block(), c.block);
        EXPECT_EQ(target.messages, std::vector<std::string>{"Search text not found"});
    }
}

// From cursor 5 the "two" at 4 starts before the cursor, so the match is 12..15 and the cursor
// moves to its end. Backward from 10 the "two" at 8..11 ends past the cursor, so 0..3 is taken and
// the cursor goes to its start. In the block 2..6 only 3..5 lies wholly inside; in 1..7 neither
// occurrence does. With a pattern, b does not reverse the search and a does not wrap.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindTable,
    ::testing::Values(
        FindCase{"ForwardFromCursor", "one two one two", "two", "", 5, {}, TextRange{12, 15}, 15},
        FindCase{"WrapsWithA", "one two one", "two", "a", 8, {}, TextRange{4, 7}, 7},
        FindCase{"NoWrapWithoutA", "one two one", "two", "", 8, {}, std::nullopt, 8},
        FindCase{"Backward", "two one two one", "two", "b", 10, {}, TextRange{0, 3}, 0},
        FindCase{"BackwardFindsOneEndingAtTheCursor", "xx two", "two", "b", 6, {}, TextRange{3, 6}, 3},
        FindCase{"BackwardFromEndWithD", "two one two", "two", "bd", 0, {}, TextRange{8, 11}, 8},
        FindCase{"FromStartWithD", "two one two", "two", "d", 5, {}, TextRange{0, 3}, 3},
        FindCase{"IgnoreCase", "One TWO", "two", "u", 0, {}, TextRange{4, 7}, 7},
        FindCase{"CaseMatters", "One TWO", "two", "", 0, {}, std::nullopt, 0},
        FindCase{"WholeWordAtBufferStart", "int x; print", "int", "w", 0, {}, TextRange{0, 3}, 3},
        FindCase{"WholeWordSkipsInsideWords", "print int", "int", "w", 0, {}, TextRange{6, 9}, 9},
        FindCase{"InBlockOnly", "ab ab ab", "ab", "sd", 0, TextRange{2, 6}, TextRange{3, 5}, 5},
        FindCase{"NotBeyondTheBlock", "ab xx ab", "ab", "sd", 0, TextRange{1, 7}, std::nullopt, 0},
        FindCase{"Hexadecimal", std::string("A\0A", 3), "0 41", "h", 0, {}, TextRange{1, 3}, 3},
        FindCase{"BadHexadecimal", "abc", "4x", "h", 0, {}, std::nullopt, 0},
        FindCase{"Pattern", "let x1 = y22;", ":a:n+", "g", 0, {}, TextRange{4, 6}, 6},
        FindCase{"PatternIgnoresB", "ab12 cd34", ":n+", "gb", 5, {}, TextRange{7, 9}, 9},
        FindCase{"PatternDoesNotWrap", "ab12 cd", ":n+", "ga", 5, {}, std::nullopt, 5},
        FindCase{"InvalidPattern", "(ab", "(ab", "g", 0, {}, std::nullopt, 0},
        FindCase{"EmptyText", "abc", "", "", 0, {}, std::nullopt, 0}),
    [](const auto& info) { return info.param.name; });

// Forward finds leave the cursor after each match, giving 2, 5, 8; backward from 8 the match
// ending at the cursor counts, so the cursor lands on the starts 6, 3, 0.
TEST_F(WithStrings, RepeatedFindsStepThroughTheOccurrences)
{
    PlainTarget target("ab ab ab");
    std::vector<Position> forward;
    while (findText(target, "ab", SearchOptions::parse(""), true).found)
        forward.push_back(target.cursor());
    EXPECT_EQ(forward, (std::vector<Position>{2, 5, 8}));
    std::vector<Position> backward;
    while (findText(target, "ab", SearchOptions::parse("b"), true).found)
        backward.push_back(target.cursor());
    EXPECT_EQ(backward, (std::vector<Position>{6, 3, 0}));
}

TEST_F(WithStrings, PatternFindGivesTheGroupTexts)
{
    PlainTarget target("int count_12 = 0;");
    // The group of the second alternative takes no part in the match and comes back as an empty
    // string.
    const FindResult result = findText(target, ":a+_(:n+)|(x)", SearchOptions::parse("g"));
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.groups, (std::vector<std::string>{"12", ""}));
}

// --- Replace ------------------------------------------------------------------------

struct ReplaceCase {
    std::string name;
    std::string text;
    std::string search;
    std::string replacement;
    std::string options;
    Position cursor;
    std::string result;
    int count;
    Position cursorAfter;
};

std::ostream& operator<<(std::ostream& out, const ReplaceCase& c)
{
    return out << c.name;
}

class ReplaceTable : public WithStrings, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceTable, ReplacesAndCounts)
{
    const ReplaceCase& c = GetParam();
    PlainTarget target(c.text, c.cursor);
    const ReplaceResult result = replaceText(target, c.search, c.replacement, SearchOptions::parse(c.options));
    EXPECT_EQ(target.text(), c.result);
    EXPECT_EQ(result.count, c.count);
    EXPECT_EQ(target.cursor(), c.cursorAfter);
    // Every replace ends with a count message, zero included, so messages is never empty here.
    EXPECT_EQ(target.messages.back(), std::to_string(c.count) + " replacements");
    // Every row uses option n and expects that no question is asked.
    EXPECT_TRUE(target.questions.empty());
}

// The cursor ends after the last insertion, e.g. 9 for "<ab> <ab>"; wrapping from 3 replaces at 3,
// 6 and then 0 and stops, leaving the cursor at 4. Inserted text is not searched again. Backward
// from 5, even with a, only the two occurrences before the cursor change. "x*" matches empty at 0,
// 1 and 2, giving "-a-b-c" and cursor 5. Group \4 is not in the pattern and inserts nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceTable,
    ::testing::Values(
        ReplaceCase{"OnlyTheFirstWithoutA", "ab ab", "ab", "x", "n", 0, "x ab", 1, 1},
        ReplaceCase{"AllWithA", "ab ab", "ab", "x", "na", 0, "x x", 2, 3},
        ReplaceCase{"DirectSuccession", "abab", "ab", "x", "na", 0, "xx", 2, 2},
        ReplaceCase{"NeverInsideItsInsertions", "ab ab", "ab", "<ab>", "na", 0, "<ab> <ab>", 2, 9},
        ReplaceCase{"WrapsAndEndsWhereItBegan", "ab ab ab", "ab", "<ab>", "na", 3, "<ab> <ab> <ab>", 3, 4},
        ReplaceCase{"NoWrapWithoutA", "ab ab ab", "ab", "x", "n", 7, "ab ab ab", 0, 7},
        ReplaceCase{"StraddlingTheCursor", "xx abc", "abc", "-", "na", 4, "xx -", 1, 4},
        ReplaceCase{"Backward", "ab ab ab", "ab", "x", "nab", 8, "x x x", 3, 1},
        ReplaceCase{"BackwardFromCursorOnly", "ab ab ab", "ab", "x", "nab", 5, "x x ab", 2, 1},
        ReplaceCase{"IgnoreCaseWholeWords", "Ab ab abc", "AB", "x", "nauw", 0, "x x abc", 2, 3},
        ReplaceCase{"Shorter", "aaaa", "aa", "a", "nad", 2, "aa", 2, 2},
        ReplaceCase{"Hexadecimal", std::string("a\0b\0", 4), "00", "2d 2d", "nah", 0, "a--b--", 2, 6},
        ReplaceCase{"GroupEscapes", "f(1) g(22)", ":a\\((:n+)\\)", "[\\1\\4]", "nag", 0, "[1] [22]", 2, 8},
        ReplaceCase{"EmptyMatchesStepOn", "abc", "x*", "-", "nag", 0, "-a-b-c", 3, 5},
        ReplaceCase{"EmptyReplacement", "a-b-c", "-", "", "na", 0, "abc", 2, 2},
        ReplaceCase{"NotFound", "abc", "x", "y", "na", 1, "abc", 0, 1}),
    [](const auto& info) { return info.param.name; });

// The block 3..8 covers the occurrences at 3 and 6; once the first becomes "abab", the block must
// stretch by 2 to still cover the second, and the last "ab", outside the block, is kept.
TEST_F(WithStrings, ReplaceInBlockKeepsToTheBlockAsItGrows)
{
    PlainTarget target("ab ab ab ab");
    target.setBlock(TextRange{3, 8});
    const ReplaceResult result = replaceText(target, "ab", "abab", SearchOptions::parse("nasd"));
    EXPECT_EQ(result.count, 2);
    EXPECT_EQ(target.text(), "ab abab abab ab");
}

TEST_F(WithStrings, AnswersDecideEachOccurrence)
{
    struct Case {
        std::deque<int> answers;
        std::string result;
        int count;
        int questions;
    };
    // Answers are used in order, one per question. kSkip leaves an occurrence, and kReplaceAll
    // replaces it and every later one without asking, so two questions give three replacements.
    // kCancel ends the replace keeping what was done so far.
    const Case cases[] = {
        {{ReplaceAnswer::kReplace, ReplaceAnswer::kSkip, ReplaceAnswer::kReplace, ReplaceAnswer::kSkip}, "x ab x ab", 2, 4},
        {{ReplaceAnswer::kSkip, ReplaceAnswer::kReplaceAll}, "ab x x x", 3, 2},
        {{ReplaceAnswer::kCancel}, "ab ab ab ab", 0, 1},
        {{ReplaceAnswer::kReplace, ReplaceAnswer::kCancel}, "x ab ab ab", 1, 2},
        // Answers of multi-file replacing end a single-file replace like cancel.
        {{ReplaceAnswer::kSkipFile}, "ab ab ab ab", 0, 1},
        {{}, "ab ab ab ab", 0, 1},
    };
    for (const Case& c : cases) {
        PlainTarget target("ab ab ab ab");
        target.answers = c.answers;
        const ReplaceResult result = replaceText(target, "ab", "x", SearchOptions::parse(""));
        EXPECT_EQ(target.text(), c.result);
        EXPECT_EQ(result.count, c.count);
        EXPECT_EQ(static_cast<int>(target.questions.size()), c.questions);
        // found is true once an occurrence was seen, even if nothing was replaced.
        EXPECT_TRUE(result.found);
        EXPECT_EQ(target.messages.back(), std::to_string(c.count) + " replacements");
    }
}

TEST_F(WithStrings, WithNobodyToAskTheReplaceStopsAtTheFirstOccurrence)
{
    PlainTarget target("xx ab ab");
    // Without n and with no answers queued, the first occurrence is marked as the block 3..5 with
    // the cursor at its start, one question is recorded and nothing is replaced.
    const ReplaceResult result = replaceText(target, "ab", "x", SearchOptions::parse("a"));
    EXPECT_EQ(result.unasked, 3);
    EXPECT_EQ(result.count, 0);
    EXPECT_EQ(target.text(), "xx ab ab");
    EXPECT_EQ(target.block(), (TextRange{3, 5}));
    EXPECT_EQ(target.cursor(), 3);
    EXPECT_EQ(target.questions, std::vector<std::string>{"ab->x"});
}

TEST_F(WithStrings, MultiFileAnswersAreReported)
{
    PlainTarget target("ab ab");
    target.answers = {ReplaceAnswer::kReplaceInAllFiles};
    // kReplaceInAllFiles replaces every occurrence in this text and is handed back in filesAnswer;
    // below, kSkipFile keeps the replacement already made before it.
    const ReplaceResult all = replaceText(target, "ab", "x", SearchOptions::parse(""), false, true);
    EXPECT_EQ(all.filesAnswer, ReplaceAnswer::kReplaceInAllFiles);
    EXPECT_EQ(target.text(), "x x");

    PlainTarget other("ab ab");
    other.answers = {ReplaceAnswer::kReplace, ReplaceAnswer::kSkipFile};
    const ReplaceResult skipped = replaceText(other, "ab", "x", SearchOptions::parse(""), false, true);
    EXPECT_EQ(skipped.filesAnswer, ReplaceAnswer::kSkipFile);
    EXPECT_EQ(other.text(), "x ab");
}

TEST_F(WithStrings, AWholeReplaceIsOneUndoStep)
{
    struct Case {
        std::string text;
        std::string search;
        std::string replacement;
        std::string expected;
    };
    const Case cases[] = {
        {"ab ab ab", "ab", "xyz", "xyz xyz xyz"},
        {"ab ab ab", "ab", "AB", "AB AB AB"},              // written over in place
        {"ab\r\nab", "b\r", "B\r", "aB\r\nab"},            // a line break keeps it out of place
        {"a\nb a\nb", "a\n", "xy", "xyb xyb"},
    };
    for (const Case& c : cases) {
        PlainTarget target(c.text);
        replaceText(target, c.search, c.replacement, SearchOptions::parse("na"));
        ASSERT_EQ(target.text(), c.expected);
        // One undo must restore the whole original and one redo the whole result, however many
        // replacements were made.
        EXPECT_TRUE(target.buffer().undo());
        EXPECT_EQ(target.text(), c.text);
        EXPECT_TRUE(target.buffer().redo());
        EXPECT_EQ(target.text(), c.expected);
        // The buffer's line-break count must follow the edit, e.g. 0 after both line breaks of
        // "a\nb a\nb" are replaced.
        EXPECT_EQ(target.buffer().newlineCount(), static_cast<Position>(std::count(c.expected.begin(), c.expected.end(), '\n')));
    }
}

TEST_F(WithStrings, ProgressIsShownEveryHundredReplacements)
{
    std::string text;
    for (int i = 0; i < 250; ++i)
        text += "a ";
    PlainTarget target(text);
    // 250 replacements pass 100 and 200 once each, so two progress messages come before the final
    // count.
    EXPECT_EQ(replaceText(target, "a", "b", SearchOptions::parse("na")).count, 250);
    EXPECT_EQ(target.messages, (std::vector<std::string>{"100 replacements so far...", "200 replacements so far...",
                                                         "250 replacements"}));
}

// A replace of everything from the start, against the plain left-to-right model.
TEST_F(WithStrings, ReplaceAllAgreesWithANaiveModel)
{
    // A fixed seed makes every run draw the same 500 rounds.
    std::mt19937 random(7);
    // Line-break bytes and a non-ASCII byte mix with plain letters so that replaces across line
    // ends and high bytes are compared too.
    const std::string alphabet = "ab \r\n\xe9";
    const auto pick = [&](std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        return text;
    };
    for (int round = 0; round < 500; ++round) {
        const std::string text = pick(random() % 40);
        const std::string search = pick(1 + random() % 3);
        const std::string replacement = pick(random() % 4);
        std::string expected;
        int count = 0;
        // The model replaces non-overlapping occurrences from the start and skips past each one,
        // which option d must match whatever the cursor.
        for (std::size_t at = 0; at < text.size();) {
            // compare is nonzero when fewer than search.size() characters remain, so a partial
            // match at the end is copied as plain text.
            if (text.compare(at, search.size(), search) == 0) {
                expected += replacement;
                at += search.size();
                ++count;
            } else {
                expected += text[at++];
            }
        }
        // The cursor is random in 0..size, and with d it must not change the result.
        PlainTarget target(text, static_cast<Position>(random() % (text.size() + 1)));
        const ReplaceResult result = replaceText(target, search, replacement, SearchOptions::parse("nad"));
        ASSERT_EQ(target.text(), expected) << "'" << search << "' in '" << text << "'";
        ASSERT_EQ(result.count, count);
    }
}

}  // namespace
}  // namespace zav
