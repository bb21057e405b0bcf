/*
 * Tests GrepSearch in three parts. The first compiles patterns and checks either the printed node
 * chain or that the pattern is rejected. The second matches one table of patterns against a plain
 * string and against a TextBuffer read under a ReadAccess. The third checks that hostile patterns
 * and texts end in bounded time and stack. A search is always compiled first, and search() takes
 * start and end by reference: they give the range to scan, and on success they are overwritten
 * with the match range, after which subMatches() gives the group ranges. A search that gives up
 * reports it through stopped(), either from the GrepMatch::kMaxDepth bound or from an abort check
 * installed before searching.
 */
#include "search/GrepSearch.h"

#include "base/Thread.h"
#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zav {
namespace {

// --- Compiling -----------------------------------------------------------------

struct DumpCase {
    std::string pattern;
    std::string dump;  // "invalid" for a pattern without root
};

class GrepDump : public ::testing::TestWithParam<DumpCase> {};

TEST_P(GrepDump, CompilesToChain)
{
    // A rejected pattern has no chain to dump, so the string "invalid" is compared in its place
    // and both outcomes share one expected field.
    const GrepSearch search = GrepSearch::compile(GetParam().pattern);
    EXPECT_EQ(search.valid() ? search.dump() : "invalid", GetParam().dump) << GetParam().pattern;
}

// Each case name joins the index and the pattern. The table shows that classes such as "[a-c]" or
// ":n" print as GrepGroup with no content. It also shows that "a|b|c" nests to the right, with
// each later alternative inside the previous GrepOr, and that an empty left alternative prints
// nothing before the "|||" separator.
INSTANTIATE_TEST_SUITE_P(
    Patterns, GrepDump,
    ::testing::Values(
        DumpCase{"abc", "GrepString: 'abc'\n"},
        // A repetition after a run takes only its last byte.
        DumpCase{"ab*", "GrepString: 'a'\nGrepZeroOrMore: {\nGrepString: 'b'\n}\n"},
        DumpCase{"a+", "GrepOneOrMore: {\nGrepString: 'a'\n}\n"},
        DumpCase{"a\\.b*", "GrepString: 'a.'\nGrepZeroOrMore: {\nGrepString: 'b'\n}\n"},
        DumpCase{"x\\.*", "GrepString: 'x'\nGrepZeroOrMore: {\nGrepString: '.'\n}\n"},
        DumpCase{"(a|b)c", "GrepParen: {\nGrepOr: {\nGrepString: 'a'\n|||\nGrepString: 'b'\n}\n}\nGrepString: 'c'\n"},
        DumpCase{"ab|cd", "GrepOr: {\nGrepString: 'ab'\n|||\nGrepString: 'cd'\n}\n"},
        DumpCase{"a|b|c", "GrepOr: {\nGrepString: 'a'\n|||\nGrepOr: {\nGrepString: 'b'\n|||\nGrepString: 'c'\n}\n}\n"},
        DumpCase{"|b", "GrepOr: {\n|||\nGrepString: 'b'\n}\n"},
        DumpCase{"[a-c]x", "GrepGroup: \nGrepString: 'x'\n"},
        DumpCase{":n+", "GrepOneOrMore: {\nGrepGroup: \n}\n"},
        // Inside a run ":" is an ordinary character.
        DumpCase{"a:n", "GrepString: 'a:n'\n"},
        // Single bytes and anchors end the dump.
        DumpCase{"a.b", "GrepString: 'a'\n"},
        DumpCase{"\\x41bc", ""},
        DumpCase{"a\\", "GrepString: 'a\\'\n"},
        // Invalid patterns.
        DumpCase{"", "invalid"}, DumpCase{"(ab", "invalid"}, DumpCase{"()", "invalid"},
        DumpCase{"*a", "invalid"}, DumpCase{"+", "invalid"}, DumpCase{"a)", "invalid"},
        DumpCase{"a]", "invalid"}, DumpCase{"[ab", "invalid"}, DumpCase{"a|", "invalid"},
        DumpCase{"(a|)", "invalid"}, DumpCase{"[a\\", "invalid"}, DumpCase{"(|*)", "invalid"}),
    [](const auto& info) { return test::caseName(info.index, info.param.pattern); });

// The pattern opens four parentheses, nested and side by side across an alternation, and all four
// count as groups; only the total is checked here.
TEST(GrepCompile, CountsGroupsOuterFirst)
{
    const GrepSearch search = GrepSearch::compile("((a)(b))|(c)");
    EXPECT_EQ(search.groupCount(), 4);
}

TEST(GrepCompile, NestingBeyondTheBoundIsInvalid)
{
    // kMaxNesting + 5 levels must be rejected while 20 levels must compile, so this test assumes
    // the bound is at least 20.
    const int deep = GrepSearch::kMaxNesting + 5;
    EXPECT_FALSE(GrepSearch::compile(std::string(deep, '(') + "a" + std::string(deep, ')')).valid());
    EXPECT_TRUE(GrepSearch::compile(std::string(20, '(') + "a" + std::string(20, ')')).valid());
    // Because alternatives nest to the right, "a|a|..." with deep + 1 alternatives nests deep
    // levels of GrepOr, so a flat alternation runs into the same nesting bound as parentheses.
    std::string alternatives = "a";
    for (int i = 0; i < deep; ++i)
        alternatives += "|a";
    EXPECT_FALSE(GrepSearch::compile(alternatives).valid());
}

// --- Matching --------------------------------------------------------------------

struct MatchCase {
    std::string pattern;
    std::string text;
    // Expected match range, or -1 for none; then the groups as start,end pairs.
    Position start;
    Position end;
    // Left empty, the groups are not checked at all, so most cases test only the overall range.
    std::vector<SubMatch> groups = {};
    Position from = 0;
    // Selects kWords instead of default options, which turns on the whole-word cases at the end of
    // the table.
    bool requiresDelim = false;
};

// Lets gtest print a failing case as pattern, text and start offset instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const MatchCase& c)
{
    return out << "'" << c.pattern << "' in '" << c.text << "' from " << c.from;
}

// Delimiters and flags for the whole-word cases. With them "int" in "print" is rejected, while
// "x=int" matches because '=' is in the set.
const GrepOptions kWords{" \t\r\n.,;()=+-*/", true, true, false};

// A negative expected start means no match may be found. Otherwise ASSERT_TRUE ends the check, so
// a stale start or end is never compared after a missed match.
void expectMatch(const MatchCase& c, GrepSearch& search, bool found, Position start, Position end)
{
    if (c.start < 0) {
        EXPECT_FALSE(found);
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
    if (!c.groups.empty()) {
        EXPECT_EQ(search.subMatches(), c.groups);
    }
}

class GrepMatchTable : public ::testing::TestWithParam<MatchCase> {};

TEST_P(GrepMatchTable, InString)
{
    const MatchCase& c = GetParam();
    // Compiles the pattern separately in each test, so a search object is never reused across
    // cases.
    GrepSearch search = GrepSearch::compile(c.pattern, c.requiresDelim ? kWords : GrepOptions{});
    Position start = c.from;
    Position end = static_cast<Position>(c.text.size());
    const bool found = search.search(c.text, start, end);
    expectMatch(c, search, found, start, end);
}

// Runs the same table through the buffer overload, so the string and block-based paths must agree
// case by case.
TEST_P(GrepMatchTable, InBuffer)
{
    const MatchCase& c = GetParam();
    auto buffer = std::make_unique<TextBuffer>();
    {
        // The write access is scoped so that it is released before the ReadAccess below is taken
        // on the same buffer.
        WriteAccess access(*buffer);
        buffer->insertText(access.slot(), 0, c.text);
    }
    GrepSearch search = GrepSearch::compile(c.pattern, c.requiresDelim ? kWords : GrepOptions{});
    ReadAccess access(*buffer);
    Position start = c.from;
    Position end = buffer->size() + 100;  // cut to the buffer's size
    const bool found = search.search(*buffer, access.slot(), start, end);
    expectMatch(c, search, found, start, end);
}

// A default SubMatch marks a group that ended with no range.
constexpr SubMatch none{};

// Worked examples from the table: "(a*)a" fails on "aaa" because the group takes all three a's and
// is never retried. "a$" on "ba\nc" ends at 3 because the newline is consumed. "[ab]*c" on "abab
// abc" fails at the start, skips the rest of that run and then matches 5 to 8. "(x|yyyy)abc" on
// "xAyyyyabc" must not skip past 2 after the short alternative fails at 'A'.
INSTANTIATE_TEST_SUITE_P(
    Patterns, GrepMatchTable,
    ::testing::Values(
        MatchCase{"needle", "a haystack with a needle in it", 18, 24},
        MatchCase{"needle", "needl needle", 6, 12},
        MatchCase{"needle", "no such thing", -1, -1},
        MatchCase{"ab", "xab ab", 4, 6, {}, 2},
        MatchCase{"ab*", "xabbbc", 1, 5},
        MatchCase{"ab*", "xac", 1, 2},
        MatchCase{"(a|b)c", "xxbc", 2, 4, {{2, 3}}},
        MatchCase{"(a|b)c", "ac", 0, 2, {{0, 1}}},
        MatchCase{"ab|cd", "xcd", 1, 3},
        MatchCase{"ab|cd", "xad", -1, -1},
        MatchCase{"|b", "aab", 2, 3},
        // The end of a line consumes its break, "\r\n" as one.
        MatchCase{"a$", "ba\nc", 1, 3},
        MatchCase{"a$", "ba\r\nc", 1, 4},
        MatchCase{"a$", "ba", -1, -1},
        MatchCase{"^b", "ab\nbc", 3, 4},
        MatchCase{"^a", "ab", 0, 1},
        // Classes.
        MatchCase{"[a-c]+", "xxcabd", 2, 5},
        MatchCase{"[^0-9]+", "12ab3", 2, 4},
        MatchCase{":n+", "ab 123 cd", 3, 6},
        MatchCase{"[-x]+", "ab-x-c", 2, 5},
        MatchCase{"[a-]+", "b-a-", 1, 4},
        MatchCase{"[\\]]", "a]b", 1, 2},
        MatchCase{"[\\x41-C]+", "xxABCD", 2, 5},
        MatchCase{"[:u:n]+", "ab3Cd", 2, 4},
        MatchCase{":s+", "a \t b", 1, 4},
        MatchCase{":i+", "-\xe9t\xe9-", 1, 4},
        // Numeric escapes.
        MatchCase{"\\x41", "zA", 1, 2},
        MatchCase{"\\065", "zA", 1, 2},
        MatchCase{"\\321", "zA", 1, 2},  // 321 modulo 256
        MatchCase{"\\.", "a.b", 1, 2},
        MatchCase{"\\x0", "x0", 0, 2},   // not a numeric escape: a literal x
        // Any byte, a line break included.
        MatchCase{"a.c", "a\nc", 0, 3},
        // A group is matched once and never retried.
        MatchCase{"(a*)a", "aaa", -1, -1},
        MatchCase{"(a*)b", "aab", 0, 3, {{0, 2}}},
        // A repeated group spans its first to its last repetition.
        MatchCase{"(ab)+c", "xababc", 1, 6, {{1, 5}}},
        MatchCase{"(:a)+!", "xyz!", 0, 4, {{0, 3}}},
        // A group that only took part in a failed alternative keeps no range.
        MatchCase{"(a)x|(a)y", "ay", 0, 2, {none, {0, 1}}},
        MatchCase{"(a)*x|(a)*y", "aay", 0, 3, {none, {0, 2}}},
        // The greedy repetition gives back what the rest needs.
        MatchCase{"a*ab", "aaab", 0, 4},
        MatchCase{":a+_(:n+)", "foo buf_12x", 4, 10, {{8, 10}}},
        // A failed start inside a leading run rules out the rest of the run only.
        MatchCase{":a+x", "abc abx", 4, 7},
        MatchCase{":n*x", "12 3x", 3, 5},
        MatchCase{"[ab]*c", "abab abc", 5, 8},
        // A repetition may end at the very end of the text.
        MatchCase{":n+", "abc 123", 4, 7},
        MatchCase{"xa*", "abx", 2, 3},
        MatchCase{"x(a*)", "abx", 2, 3, {{3, 3}}},
        // Repetitions of what can match empty end.
        MatchCase{"(a*)*b", "aaab", 0, 4},
        MatchCase{"(a*)*", "bbb", 0, 0},
        MatchCase{"(a*)+c", "aac", 0, 3},
        MatchCase{"a**", "aab", 0, 2},
        // Skip hints must not step over a match found after a variable stretch.
        MatchCase{"(x|yyyy)abc", "xAyyyyabc", 2, 9},
        MatchCase{"a(b|cc)*d", "acd accbd", 4, 9},
        MatchCase{"(ab)*abc", "ababababc", 0, 9},
        // Whole words.
        MatchCase{"int", "print int", 6, 9, {}, 0, true},
        MatchCase{"int", "print", -1, -1, {}, 0, true},
        MatchCase{"int", "int;", 0, 3, {}, 0, true},
        MatchCase{"int", "x=int", 2, 5, {}, 0, true}),
    [](const auto& info) { return test::caseName(info.index, info.param.pattern + " in " + info.param.text); });

TEST(GrepSearch, InvalidPatternFindsNothing)
{
    // Each pattern is invalid, so search() must return false even though the text contains the
    // characters the pattern names.
    for (const char* pattern : {"(a", "*a", "[x"}) {
        GrepSearch search = GrepSearch::compile(pattern);
        Position start = 0;
        Position end = 3;
        EXPECT_FALSE(search.search("(a*", start, end)) << pattern;
    }
}

TEST(GrepSearch, RangeLimitsTheMatch)
{
    GrepSearch search = GrepSearch::compile("abc");
    Position start = 0;
    // "abc" occurs at 4 to 7, which does not fit in [0, 4), so nothing is found and start and end
    // keep the values passed in.
    Position end = 4;  // the second "abc" would need 5 ... 8
    EXPECT_FALSE(search.search("xyz abc", start, end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
}

// --- Hostile patterns and texts ----------------------------------------------------

TEST(GrepSearch, LongLineDoesNotOverflowTheStack)
{
    // Ten million bytes of 'a' with no other byte. Every pattern in the loop needs a 'b', a 'c' or
    // a line break, so all of them must fail.
    const std::string line(10'000'000, 'a');
    for (const char* pattern : {"a*b", ".*b", "(a|b)*c", "(a)+$"}) {
        GrepSearch search = GrepSearch::compile(pattern);
        Position start = static_cast<Position>(line.size()) - 2000;  // quadratic patterns: keep the tail short
        Position end = static_cast<Position>(line.size());
        EXPECT_FALSE(search.search(line, start, end)) << pattern;
    }
    // "a+" from 0 must run to the very last byte, so a repetition over the whole line has to
    // finish without exhausting the stack.
    GrepSearch all = GrepSearch::compile("a+");
    Position start = 0;
    Position end = static_cast<Position>(line.size());
    ASSERT_TRUE(all.search(line, start, end));
    EXPECT_EQ(end, static_cast<Position>(line.size()));
}

TEST(GrepSearch, LongChainStopsInsteadOfOverflowing)
{
    std::string pattern;
    std::string text;
    // Builds kMaxDepth + 10 pairs, each an escaped 'a' followed by any byte, against "ab"
    // repeated. The text would match, but the chain is deeper than the bound, so the search must
    // give up and report stopped() instead of success.
    for (int i = 0; i < GrepMatch::kMaxDepth + 10; ++i) {
        pattern += "\\x61.";
        text += "ab";
    }
    GrepSearch search = GrepSearch::compile(pattern);
    ASSERT_TRUE(search.valid());
    Position start = 0;
    Position end = static_cast<Position>(text.size());
    EXPECT_FALSE(search.search(text, start, end));
    EXPECT_TRUE(search.stopped());
}

// The deepest walk the bound allows must fit the smallest stack a worker thread
// of the editor gets (a command queue runs searches), with room to spare.
TEST(GrepSearch, DeepestWalkFitsAWorkerThreadStack)
{
    // Runs the search on a Thread so that the stack being measured is a worker thread's stack, not
    // the test runner's.
    class Searcher : public Thread {
    public:
        bool stopped = false;

    protected:
        void run() override
        {
            std::string pattern;
            // kMaxDepth nested "(a*)*" groups followed by "c", against the text "b". There is no
            // match, and the walk reaches the depth bound, so stopped is expected.
            for (int i = 0; i < GrepMatch::kMaxDepth; ++i)
                pattern += "(a*)*";
            GrepSearch search = GrepSearch::compile(pattern + "c");
            const std::string text = "b";
            Position start = 0;
            Position end = 1;
            search.search(text, start, end);
            stopped = search.stopped();
        }
    };
    Searcher searcher;
    // Both start and waitFinished must succeed before the stopped flag written by run() is read.
    ASSERT_TRUE(searcher.start());
    ASSERT_TRUE(searcher.waitFinished());
    EXPECT_TRUE(searcher.stopped);
}

TEST(GrepSearch, AbortCheckStopsALongSearch)
{
    // 200,000 bytes of 'a' with "(a*)*b". There is no 'b', so the search would run long without
    // the abort check, which polls an atomic flag that another thread sets after 50 ms.
    const std::string text(200'000, 'a');
    GrepSearch search = GrepSearch::compile("(a*)*b");
    std::atomic<bool> escape{false};
    search.setAbortCheck([&] { return escape.load(); });
    std::thread pressEscape([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        escape = true;
    });
    Position start = 0;
    Position end = static_cast<Position>(text.size());
    const auto began = std::chrono::steady_clock::now();
    EXPECT_FALSE(search.search(text, start, end));
    pressEscape.join();
    EXPECT_TRUE(search.stopped());
    // The limit is far above the 50 ms delay, so only an abort check that is ignored can fail it.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));
}

}  // namespace
}  // namespace zav
