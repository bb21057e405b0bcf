/*
 * Tests the view's cursor over plain text. A line's content ends at its LF, or at up to two CRs
 * just before it. Positions count bytes from 0; lines and display columns count from 1, with tabs
 * expanded and, when virtualSpace is set, columns past the line end. Further tests cover vertical
 * moves that keep a wanted column, placement by x, status text, line queries, saved, numbered and
 * stacked positions, block marking, column blocks forced by modifiers, marked ranges and line-move
 * listeners. Each test opens a text with the fixture's open, sets options through pinned, and
 * reads the view back.
 */
#include "ViewTestSupport.h"

#include "view/ALineMoveListener.h"

#include <gmock/gmock.h>

namespace zav {
namespace {

using ::testing::ElementsAre;
using test::ViewTest;

using AsciiViewTest = ViewTest;

// Where a line's content ends, by its line end: up to two CRs before the LF
// belong to the line end, any other CR is text.
TEST_F(AsciiViewTest, LineLengthLeavesOutTheLineEnd)
{
    struct Case {
        std::string_view text;
        Position length;
    };
    // "ab\r\r\r\ncd" gives 3 because only the last two CRs belong to the line end; in "ab\r"
    // nothing follows, so the CR is text.
    const Case cases[] = {
        {"ab\ncd", 2}, {"ab\r\ncd", 2}, {"ab\r\r\ncd", 2}, {"ab\r\r\r\ncd", 3},
        {"a\rb\ncd", 3}, {"ab", 2},       {"ab\r", 3},       {"", 0},
    };
    for (const Case& c : cases) {
        open(c.text);
        view->toLineEnd();
        EXPECT_EQ(view->lineLength(), c.length) << testing::PrintToString(c.text);
        EXPECT_EQ(view->getPosition(), c.length) << testing::PrintToString(c.text);
        EXPECT_EQ(view->getLineEnd(), c.length) << testing::PrintToString(c.text);
    }
}

TEST_F(AsciiViewTest, CharRightAtALineEndGoesToTheNextLineWithoutVirtualSpace)
{
    open("ab\r\ncd");
    view->toLineEnd();
    EXPECT_EQ(view->getPosition(), 2);
    // Position 2 is just after "ab", which is column 3.
    EXPECT_EQ(view->getCursorColumn(), 3);
    EXPECT_TRUE(view->charRight());
    EXPECT_EQ(view->getPosition(), 4);
    EXPECT_EQ(view->getLine(), 2);
    EXPECT_EQ(view->getCursorColumn(), 1);
    EXPECT_TRUE(view->charLeft());
    // Stepping back lands before the line end, never inside it.
    EXPECT_EQ(view->getPosition(), 2);
    EXPECT_EQ(view->getLine(), 1);
}

TEST_F(AsciiViewTest, VirtualSpaceMovesTheColumnButNotThePosition)
{
    pinned.set(settings().virtualSpace, 1);
    open("ab\ncd");
    view->toLineEnd();
    EXPECT_TRUE(view->charRight());
    // With virtual space the column grows past the line end while the position stays at 2.
    EXPECT_EQ(view->getCursorColumn(), 4);
    EXPECT_EQ(view->getPosition(), 2);
    view->toLineStart();
    // At position 0 there is nothing to the left.
    EXPECT_FALSE(view->charLeft());
    EXPECT_EQ(view->getPosition(), 0);
}

TEST_F(AsciiViewTest, TheCursorNeverStandsInsideALineEnd)
{
    struct Case {
        std::string_view text;
        Position asked;
        Position placed;
    };
    const Case cases[] = {
        {"ab\r\ncd", 3, 2},   {"ab\r\r\ncd", 3, 2}, {"ab\r\r\ncd", 4, 2}, {"ab\r\r\r\ncd", 5, 3},
        {"ab\r\r\r\ncd", 4, 3}, {"a\rb", 2, 2},       {"ab\r\ncd", 4, 4},
    };
    for (const Case& c : cases) {
        open(c.text);
        EXPECT_TRUE(view->jumpToPosition(c.asked));
        EXPECT_EQ(view->getPosition(), c.placed) << testing::PrintToString(c.text) << " at " << c.asked;
    }
}

TEST_F(AsciiViewTest, PositionsOutsideTheTextAreRefused)
{
    open("abc\ndef");
    view->jumpToPosition(5);
    EXPECT_FALSE(view->jumpToPosition(-1));
    // The text is 7 bytes long, so 7 (its end) is allowed and 8 is not; refused jumps leave the
    // cursor at 5.
    EXPECT_FALSE(view->jumpToPosition(8));
    EXPECT_EQ(view->getPosition(), 5);
    EXPECT_TRUE(view->jumpToPosition(7));
    EXPECT_EQ(view->getLine(), 2);
}

TEST_F(AsciiViewTest, DisplayColumnsExpandTabs)
{
    struct Case {
        std::string_view text;
        int tabSize;
        Position position;
        Position column;
    };
    const Case cases[] = {
        {"ab\tc", 8, 3, 9}, {"\tc", 8, 1, 9}, {"abcdefgh\tc", 8, 9, 17}, {"ab\tc", 4, 3, 5}, {"a\t\tc", 2, 3, 5},
    };
    for (const Case& c : cases) {
        pinned.set(settings().tabsize, c.tabSize);
        open(c.text);
        view->jumpToPosition(c.position);
        EXPECT_EQ(view->getCursorColumn(), c.column) << testing::PrintToString(c.text);
    }
}

TEST_F(AsciiViewTest, JumpToLineOutsideTheTextIsRefused)
{
    open("a\nb\nc");
    view->jumpToPosition(2);
    // Lines run from 1 to 3; 0 and 4 are refused and the position stays.
    EXPECT_FALSE(view->jumpToLine(0));
    EXPECT_FALSE(view->jumpToLine(4));
    EXPECT_EQ(view->getPosition(), 2);
    EXPECT_TRUE(view->jumpToLine(3));
    EXPECT_EQ(view->getPosition(), 4);
    // No line below the last and none above the first.
    EXPECT_FALSE(view->lineDown());
    EXPECT_TRUE(view->jumpToLine(1));
    EXPECT_FALSE(view->lineUp());
}

// Vertical moves aim at the x where they started; a short line puts the
// cursor at its end (without virtual space) and the next long line gets the x back.
TEST_F(AsciiViewTest, VerticalMovesKeepTheWantedColumn)
{
    open("abcdef\nab\n\tx\nabcdefghijk");
    // Position 4 is column 5, the column later moves aim for.
    view->jumpToPosition(4);
    struct Step {
        bool down;
        Position position;
        Position column;
    };
    const Step steps[] = {
        {true, 9, 3},    // "ab": its end
        {true, 10, 1},   // "\tx": column 5 lies inside the tab, nearer its start
        {true, 17, 5},   // back at column 5
        {false, 10, 1},
        {false, 9, 3},
        {false, 4, 5},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(step.down ? view->lineDown() : view->lineUp());
        EXPECT_EQ(view->getPosition(), step.position);
        EXPECT_EQ(view->getCursorColumn(), step.column);
    }
}

TEST_F(AsciiViewTest, VerticalMovesInVirtualSpaceKeepTheColumnPastShortLines)
{
    pinned.set(settings().virtualSpace, 1);
    open("abcdef\nab\nabcdef");
    view->jumpToPosition(5);
    view->lineDown();
    // Position 9 is the end of "ab", but the column stays 6 in virtual space.
    EXPECT_EQ(view->getPosition(), 9);
    EXPECT_EQ(view->getCursorColumn(), 6);
    view->lineDown();
    // The wanted column 6 survives the short line: "abcdef" starts at 10, so column 6 is 15.
    EXPECT_EQ(view->getPosition(), 15);
}

// x picks the nearer column edge; past the line end columns go on one cell each.
TEST_F(AsciiViewTest, PlaceAtXTakesTheNearerColumn)
{
    pinned.set(settings().virtualSpace, 1);
    FixedCellMetrics wide(10, 4);
    open("ab\tc");
    view->setMetrics(wide);
    struct Case {
        int x;
        Position column;  // display column
    };
    // The cases fit column edges every 10 pixels, with a tie going to the left column (15 gives 2,
    // 125 gives 13); the tab spans columns 3 to 9, so 40 is nearer 3 and 60 nearer 9.
    const Case cases[] = {{0, 1}, {8, 1}, {10, 2}, {14, 2}, {15, 2}, {20, 3}, {40, 3}, {60, 9}, {94, 10}, {125, 13}};
    for (const Case& c : cases) {
        view->placeAtX(c.x);
        EXPECT_EQ(view->getCursorColumn(), c.column) << "x " << c.x;
    }
    // Puts back the fixture's metrics, since wide is about to go out of scope.
    view->setMetrics(metrics);
}

TEST_F(AsciiViewTest, SetCursorColumnWithoutVirtualSpaceStopsAtTheLineEnd)
{
    pinned.set(settings().virtualSpace, 1);
    open("abc\nd");
    view->setCursorColumn(7);
    // In virtual space column 7 lies beyond "abc".
    EXPECT_EQ(view->getCursorColumn(), 7);
    view->setCursorColumnTmpDisVS(7, true);
    // With virtual space turned off for this call, the cursor stops at the line end: column 4,
    // position 3.
    EXPECT_EQ(view->getCursorColumn(), 4);
    EXPECT_EQ(view->getPosition(), 3);
}

TEST_F(AsciiViewTest, StatusTextShowsColumnAndLineOrTheRelativeOffset)
{
    open("a\n\tbc");
    view->jumpToPosition(4);
    // Position 4 is 'c' in "\tbc": the tab fills columns 1 to 8, 'b' is 9 and 'c' is 10, shown as
    // column:line.
    EXPECT_EQ(view->statusText(), "  10:2");
    view->jumpToPosition(1);
    view->toggleRelativePos();
    view->jumpToPosition(5);
    // Relative mode shows the offset from the position where it was toggled, 5 - 1 = 4,
    // right-aligned.
    EXPECT_EQ(view->statusText(), "         4");
}

TEST_F(AsciiViewTest, CurrentLineTextIsTheCursorsLineUpToALength)
{
    open("first\r\nsecond line\nthird");
    view->jumpToLine(2);
    // The LF is left out; the limit of 3 below cuts the text.
    EXPECT_EQ(view->currentLineText(100), "second line");
    EXPECT_EQ(view->currentLineText(3), "sec");
    view->jumpToLine(1);
    EXPECT_EQ(view->currentLineText(100), "first");
}

TEST_F(AsciiViewTest, LineQueries)
{
    open("a\nbb\nccc\ndddd");
    EXPECT_EQ(view->lineCount(), 4);
    EXPECT_THAT((std::vector<Position>{view->lineStartOf(1), view->lineStartOf(2), view->lineStartOf(3),
                                       view->lineStartOf(4)}),
                ElementsAre(0, 2, 5, 9));
    view->jumpToPosition(6);
    EXPECT_EQ(view->lineOffsetTo(12), 1);
    EXPECT_EQ(view->lineOffsetTo(0), -2);
    EXPECT_EQ(view->getLineStart(), 5);
}

TEST_F(AsciiViewTest, SavedPositionsToggleAndWrap)
{
    open("0123456789");
    for (const Position p : {6, 2, 8})
        view->jumpToPosition(p), view->savePos();
    EXPECT_THAT(view->savedPositions(), ElementsAre(2, 6, 8));
    view->jumpToPosition(6);
    view->savePos();
    // Saving at a saved position removes it and saving again puts it back, so the list ends as it
    // began.
    view->savePos();
    EXPECT_THAT(view->savedPositions(), ElementsAre(2, 6, 8));

    view->jumpToPosition(8);
    view->jumpToNextPos();
    // Moving past the last saved position wraps to the first.
    EXPECT_EQ(view->getPosition(), 2);
    view->jumpToPrevPos();
    EXPECT_EQ(view->getPosition(), 8);
    view->jumpToPrevPos();
    EXPECT_EQ(view->getPosition(), 6);
    EXPECT_EQ(view->highlightValue(), 6);
    // Answers the count of saved positions, here 3.
    EXPECT_EQ(view->hasSavedPositions(), 3);
    view->clearSavedPositions();
    view->jumpToNextPos();
    // With none saved the cursor stays.
    EXPECT_EQ(view->getPosition(), 6);
}

TEST_F(AsciiViewTest, NumberedPositions)
{
    open("0123456789");
    view->jumpToPosition(7);
    view->saveNumberedPos(3);
    // Numbers 10 and -1 are ignored; number 10 reads back -1 below.
    view->saveNumberedPos(10);
    view->saveNumberedPos(-1);
    view->jumpToPosition(1);
    view->jumpToNumberedSavedPos(3);
    EXPECT_EQ(view->getPosition(), 7);
    // An unset number leaves the cursor where it is.
    view->jumpToNumberedSavedPos(4);
    EXPECT_EQ(view->getPosition(), 7);
    EXPECT_EQ(view->numberedPos(10), -1);
}

TEST_F(AsciiViewTest, PoppingAnEmptyStackWarns)
{
    open("abc");
    EXPECT_FALSE(view->popPos(true));
    // The error goes to the user as a message box instead of being silent.
    EXPECT_THAT(boxes.take(), ElementsAre("Script error: The position stack is empty."));
}

TEST_F(AsciiViewTest, PopPosBringsBackAVirtualColumn)
{
    pinned.set(settings().virtualSpace, 1);
    open("ab\ncdef");
    // Column 6 lies in virtual space beyond "ab", whose end is position 2.
    view->setCursorColumn(6);
    view->pushPos(false);
    view->jumpToPosition(5);
    EXPECT_TRUE(view->popPos(true));
    EXPECT_EQ(view->getPosition(), 2);
    // Popping restores both the position and the virtual column.
    EXPECT_EQ(view->getCursorColumn(), 6);
    EXPECT_TRUE(view->positionStack().empty());
}

TEST_F(AsciiViewTest, MarkingSpansFromTheAnchorAndFollowsTheCursor)
{
    open("0123456789");
    view->jumpToPosition(4);
    // Wraps a move in beginMark and endMark and answers the block that results.
    const auto mark = [&](auto move) {
        view->beginMark();
        move();
        view->endMark();
        return std::pair(view->getBlockStart(), view->getBlockEnd());
    };
    EXPECT_EQ(mark([&] { view->charRight(); }), std::pair(4, 5));
    EXPECT_EQ(mark([&] { view->charRight(); }), std::pair(4, 6));
    // The anchor stays at 4; a cursor before it becomes the block's start.
    EXPECT_EQ(mark([&] { view->jumpToPosition(2); }), std::pair(2, 4));
    EXPECT_EQ(mark([&] { view->charLeft(); }), std::pair(1, 4));
    // Each beginMark is paired with an endMark, so no marking is left open.
    EXPECT_EQ(view->markingDepth(), 0);
    // A new mark away from the block starts again from the cursor.
    view->jumpToPosition(8);
    EXPECT_EQ(mark([&] { view->charRight(); }), std::pair(8, 9));
    // Marking a block queues a script notice, which holder collects.
    EXPECT_THAT(holder.takePending(), ElementsAre("blockMarked( 1 );"));
    view->resetMark();
    // A reset block answers -1 for its start and queues the matching notice.
    EXPECT_EQ(view->getBlockStart(), -1);
    EXPECT_THAT(holder.takePending(), ElementsAre("blockMarked( 0 );"));
}

TEST_F(AsciiViewTest, KeepBlockThenEndMarkLeavesNoMarking)
{
    open("abc");
    view->keepBlock(true);
    EXPECT_TRUE(view->isMarking());
    view->endMark();
    // One endMark is enough to close the marking keepBlock began.
    EXPECT_EQ(view->markingDepth(), 0);
}

TEST_F(AsciiViewTest, AltForcesColumnBlocksUntilReleased)
{
    open("abc");
    view->modifierState(2 | 4);
    // The state 2 | 4 turns column blocks on.
    EXPECT_EQ(settings().columnblock.load(), 1);
    view->modifierState(2);
    view->modifierState(0);
    // They go off again once the state has fallen back to 0.
    EXPECT_EQ(settings().columnblock.load(), 0);
}

TEST_F(AsciiViewTest, MarkedRangeSetsTheBlockUnlessBlocksArePersistent)
{
    open("0123456789");
    view->setMarkedRange(2, 5);
    EXPECT_EQ(view->getBlockStart(), 2);
    // Without persistent blocks the marked range also becomes the block.
    EXPECT_EQ(view->getBlockEnd(), 5);
    view->clearMarkedRange();
    EXPECT_EQ(view->markedRangeStart(), -1);

    pinned.set(settings().persistentblocks, 1);
    view->setMarkedRange(6, 7);
    // With persistent blocks the range is recorded but the block stays 2 to 5.
    EXPECT_EQ(view->getBlockStart(), 2);
    EXPECT_EQ(view->markedRangeEnd(), 7);
}

class LineMoves : public ALineMoveListener {
public:
    void lineMoved(Position oldLine, Position newLine, Position lineStart, Position lineEnd) override
    {
        // Records each call as old line, new line, line start and content end.
        moves.push_back({oldLine, newLine, lineStart, lineEnd});
    }
    std::vector<std::vector<Position>> moves;
};

TEST_F(AsciiViewTest, LineMoveListenersFollowTheCursorWhileTheScreenUpdates)
{
    open("ab\r\ncde\nf");
    LineMoves listener;
    view->addLineMoveListener(listener);
    view->jumpToPosition(5);
    // "cde" starts at 4 and its content ends at 7; "f" runs from 8 to 9.
    view->lineDown();
    holder.setScreenUpdate(false);
    view->jumpToPosition(0);
    holder.setScreenUpdate(true);
    view->removeLineMoveListener(listener);
    view->jumpToPosition(1);
    // Only the two moves made with screen updates on and the listener still added are recorded.
    EXPECT_THAT(listener.moves, ElementsAre(ElementsAre(1, 2, 4, 7), ElementsAre(2, 3, 8, 9)));
}

}  // namespace
}  // namespace zav
