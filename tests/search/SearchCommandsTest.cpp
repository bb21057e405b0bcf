/*
 * Tests the script-level commands findString, findStringGrep, repeatFind and replaceString on a
 * ViewTest view. It checks the cursor, the block mark, the text, undo and the search remembered
 * for repeatFind. SetUp registers the commands and remembers an empty search, so each test starts
 * with nothing to repeat.
 */
#include "search/LastSearch.h"
#include "search/ViewSearchTarget.h"

#include "tests/view/ViewTestSupport.h"

#include <gtest/gtest.h>

namespace zav {
namespace {

// The commands as scripts call them, on a text view.
class SearchCommands : public test::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        registerSearchCommands();
        rememberSearch({});
    }

    // Returns nullopt when the view has no valid block mark, so a test can tell a missing block
    // from any range.
    std::optional<TextRange> block() const
    {
        if (!view->hasValidBlockMark())
            return std::nullopt;
        return TextRange{view->getBlockStart(), view->getBlockEnd()};
    }
};

// Forward, the cursor lands on the match end: "two" at 4 to 7 gives 7, then 12 to 15 gives 15, and
// a third search fails and leaves it there. Backward with "b" from 15, it lands on the match
// start: "one" at 8, then 0.
TEST_F(SearchCommands, FindStringMovesTheCursorAndMarksTheMatch)
{
    open("one two one two");
    EXPECT_EQ(eval("findString(\"two\", \"\")"), "1");
    EXPECT_EQ(view->getPosition(), 7);
    EXPECT_EQ(block(), (TextRange{4, 7}));
    EXPECT_EQ(eval("repeatFind()"), "1");
    EXPECT_EQ(view->getPosition(), 15);
    EXPECT_EQ(eval("repeatFind()"), "0");
    EXPECT_EQ(view->getPosition(), 15);
    EXPECT_EQ(eval("findString(\"one\", \"b\")"), "1");
    EXPECT_EQ(view->getPosition(), 8);
    EXPECT_EQ(eval("repeatFind()"), "1");
    EXPECT_EQ(view->getPosition(), 0);
}

TEST_F(SearchCommands, RepeatFindWithNothingRememberedDoesNothing)
{
    open("abc");
    view->jumpToPosition(1);
    EXPECT_EQ(eval("repeatFind()"), "0");
    EXPECT_EQ(view->getPosition(), 1);
    EXPECT_EQ(text(), "abc");
}

// The match is "count_12", so group 1 holds "12" and group 2, which took no part, is empty.
// repeatFind then finds "total_345", which ends at 24, and the remembered options are "g".
TEST_F(SearchCommands, FindStringGrepFillsTheSubstrings)
{
    open("x = count_12 + total_345;");
    EXPECT_EQ(z("s = [0]; print(findStringGrep(\":a+_(:n+)|(q)\", \"\", s)); print(s[0]); print(s[1]);"),
              (std::vector<std::string>{"1", "12", ""}));
    EXPECT_EQ(eval("repeatFind()"), "1");
    EXPECT_EQ(view->getPosition(), 24);
    EXPECT_EQ(lastSearch().options, "g");
}

TEST_F(SearchCommands, ArgumentsAreChecked)
{
    open("abc");
    const std::pair<std::string, std::string> cases[] = {
        {"findString(\"a\");", "findString"},
        {"s = 0; findStringGrep(\"a\", \"\", s);", "findStringGrep"},
        {"replaceString(\"a\", 1, \"n\");", "replaceString"},
    };
    // Each call has a wrongly typed argument. It must show exactly one message box naming the
    // command and leave the text unchanged.
    for (const auto& [source, command] : cases) {
        const Run result = run(*view, source);
        ASSERT_EQ(result.boxes.size(), 1u) << source;
        EXPECT_NE(result.boxes.front().find(command), std::string::npos) << result.boxes.front();
    }
    EXPECT_EQ(text(), "abc");
}

TEST_F(SearchCommands, ReplaceStringIsOneUndoStepAndRepeats)
{
    // With "a", all three "ab" become "<ab>", giving 14 bytes with the cursor at the end, and a
    // single undo restores the original text.
    open("ab ab ab");
    EXPECT_EQ(eval("replaceString(\"ab\", \"<ab>\", \"nad\")"), "1");
    EXPECT_EQ(text(), "<ab> <ab> <ab>");
    EXPECT_EQ(view->getPosition(), 14);
    EXPECT_TRUE(view->undo());
    EXPECT_EQ(text(), "ab ab ab");

    // Without "a" one occurrence at a time, from the cursor.
    view->jumpToPosition(0);
    EXPECT_EQ(eval("replaceString(\"ab\", \"x\", \"n\")"), "1");
    EXPECT_EQ(z("repeatFind(); repeatFind(); print(repeatFind());"), std::vector<std::string>{"0"});
    EXPECT_EQ(text(), "x x x");
}

// Nothing is answered here, so the text stays the same while the cursor and the block mark the
// first "ab" at 3 to 5.
TEST_F(SearchCommands, WithNobodyToAskReplaceStopsAtTheFirstOccurrence)
{
    open("xx ab ab");
    EXPECT_EQ(eval("replaceString(\"ab\", \"cd\", \"a\")"), "1");
    EXPECT_EQ(text(), "xx ab ab");
    EXPECT_EQ(view->getPosition(), 3);
    EXPECT_EQ(block(), (TextRange{3, 5}));
}

}  // namespace
}  // namespace zav
