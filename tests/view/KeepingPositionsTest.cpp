#include "ViewTestSupport.h"

#include <gmock/gmock.h>

namespace zav {
namespace {

using ::testing::ElementsAre;
using test::ViewTest;

// Edits made by another party (straight on the buffer, as another view or an
// undo would) and where the text view's positions end up.
class KeepingPositionsTest : public ViewTest {
protected:
    void insert(Position p, std::string_view bytes)
    {
        WriteAccess access(*buffer);
        buffer->insertText(access.slot(), p, bytes);
    }
    void remove(Position p, Position n)
    {
        WriteAccess access(*buffer);
        buffer->removeText(access.slot(), p, n);
    }
    void setBlock(Position begin, Position end)
    {
        view->setBlockStart(begin);
        view->setBlockEnd(end);
    }
    std::pair<Position, Position> block() const { return {view->getBlockStart(), view->getBlockEnd()}; }
};

TEST_F(KeepingPositionsTest, TheCursorKeepsItsPlaceInTheText)
{
    struct Case {
        std::string_view name;
        Position cursor;
        bool insert;
        Position p;
        std::string_view bytes;  // inserted
        Position n;              // deleted
        Position position, line, column;
    };
    // The text: "ab\ncdef\r\ngh"; the cursor starts inside "cdef".
    const Case cases[] = {
        {"insert before its line", 5, true, 1, "x\ny", 0, 8, 3, 3},
        {"insert in its line before it", 5, true, 3, "xy", 0, 7, 2, 5},
        {"insert a line break before it in its line", 5, true, 4, "\n", 0, 6, 3, 2},
        {"insert at it", 5, true, 5, "zz", 0, 5, 2, 3},
        {"insert after its line", 5, true, 10, "q\n", 0, 5, 2, 3},
        {"delete before its line", 5, false, 0, "", 2, 3, 2, 3},
        {"delete the line break before its line", 5, false, 2, "", 1, 4, 1, 5},
        {"delete around it", 5, false, 4, "", 3, 4, 2, 2},
        {"delete from an earlier line over it", 6, false, 1, "", 6, 1, 1, 2},
        {"delete after it", 5, false, 6, "", 2, 5, 2, 3},
        {"delete the LF of its CR LF", 7, false, 8, "", 1, 7, 2, 5},
    };
    for (const Case& c : cases) {
        open("ab\ncdef\r\ngh");
        view->jumpToPosition(c.cursor);
        if (c.insert)
            insert(c.p, c.bytes);
        else
            remove(c.p, c.n);
        EXPECT_EQ(view->getPosition(), c.position) << c.name;
        EXPECT_EQ(view->getLine(), c.line) << c.name;
        EXPECT_EQ(view->getCursorColumn(), c.column) << c.name;
        EXPECT_EQ(view->lineCount(), buffer->newlineCount() + 1) << c.name;
    }
}

// Deleting the byte between a CR and a LF makes them a line end: a position
// that stood before the LF moves to the start of the line end.
TEST_F(KeepingPositionsTest, PositionsLeaveALineEndThatAnEditMade)
{
    open("a\rX\nb");
    view->jumpToPosition(3);
    view->savePos();
    view->saveNumberedPos(0);
    view->pushPos(false);
    remove(2, 1);
    EXPECT_EQ(text(), "a\r\nb");
    EXPECT_EQ(view->getPosition(), 1);
    EXPECT_THAT(view->savedPositions(), ElementsAre(1));
    EXPECT_EQ(view->numberedPos(0), 1);
    EXPECT_EQ(view->positionStack().back().position, 1);

    insert(2, "\r");  // "a\r\r\nb": position 1 is the unit's start still
    EXPECT_EQ(view->getPosition(), 1);
    view->jumpToPosition(4);
    insert(3, "\n");  // "a\r\r\n\nb"
    EXPECT_EQ(view->getPosition(), 5);
}

TEST_F(KeepingPositionsTest, TheBlockFollowsEdits)
{
    struct Case {
        std::string_view name;
        bool insert;
        Position p;
        Position n;  // bytes inserted or deleted
        std::pair<Position, Position> block;
    };
    // The block is [4, 8) of a 12-byte text.
    const Case cases[] = {
        {"insert before", true, 1, 2, {6, 10}},
        {"insert at its begin", true, 4, 2, {6, 10}},
        {"insert inside", true, 6, 2, {4, 10}},
        {"insert at its end", true, 8, 2, {4, 8}},
        {"delete wholly before", false, 0, 3, {1, 5}},
        {"delete ending at its begin", false, 2, 2, {2, 6}},
        {"delete inside", false, 5, 2, {4, 6}},
        {"delete from inside past its end", false, 6, 4, {4, 6}},
        {"delete after", false, 9, 2, {4, 8}},
        {"delete into it from before", false, 2, 4, {2, 4}},
        {"delete covering it", false, 3, 6, {3, 3}},
    };
    for (const Case& c : cases) {
        open("0123456789AB");
        setBlock(4, 8);
        if (c.insert)
            insert(c.p, std::string(static_cast<std::size_t>(c.n), 'x'));
        else
            remove(c.p, c.n);
        EXPECT_EQ(block(), c.block) << c.name;
    }
}

// Bytes written over in place move nothing; the cursor line shows the new ones.
TEST_F(KeepingPositionsTest, AnOverwriteMovesNoPosition)
{
    struct Case {
        std::string_view name;
        Position p;
        std::string_view bytes;
        std::string_view lineText;
    };
    // The text: "ab\ncdef\r\ngh"; the cursor stands inside "cdef", the block is [1, 6).
    const Case cases[] = {
        {"before its line", 0, "XY", "cdef"},
        {"over it", 4, "D\tF", "cD\tF"},
        {"after its line", 10, "H", "cdef"},
    };
    for (const Case& c : cases) {
        open("ab\ncdef\r\ngh");
        view->jumpToPosition(5);
        setBlock(1, 6);
        view->savePos();
        {
            WriteAccess access(*buffer);
            ASSERT_TRUE(buffer->overwriteText(access.slot(), c.p, c.bytes)) << c.name;
        }
        EXPECT_EQ(view->getPosition(), 5) << c.name;
        EXPECT_EQ(view->getLine(), 2) << c.name;
        EXPECT_EQ(view->getCursorColumn(), 3) << c.name;
        EXPECT_EQ(block(), std::pair(1, 6)) << c.name;
        EXPECT_THAT(view->savedPositions(), ElementsAre(5)) << c.name;
        EXPECT_EQ(view->lineCount(), 3) << c.name;
        EXPECT_EQ(view->currentLineText(100), c.lineText) << c.name;
    }
}

TEST_F(KeepingPositionsTest, AnEmptyBlockAtAnInsertMovesWhole)
{
    open("0123");
    setBlock(2, 2);
    insert(2, "xx");
    EXPECT_EQ(block(), std::pair(4, 4));
}

TEST_F(KeepingPositionsTest, LosingTheBlockTellsTheHolder)
{
    open("0123456789");
    setBlock(2, 5);
    holder.takePending();
    remove(1, 6);
    EXPECT_EQ(block(), std::pair(1, 1));
    EXPECT_THAT(holder.takePending(), ElementsAre("undoAvailable( 1 );", "blockMarked( 0 );"));
}

// Saved, numbered and stacked positions: those inside a deletion go, those
// after it or at an insert move.
TEST_F(KeepingPositionsTest, KeptPositionsMoveOrGo)
{
    open("0123456789");
    for (const Position p : {2, 5, 8}) {
        view->jumpToPosition(p);
        view->savePos();
        view->saveNumberedPos(p);
        view->pushPos(false);
    }
    insert(5, "xx");
    EXPECT_THAT(view->savedPositions(), ElementsAre(2, 7, 10));
    EXPECT_EQ(view->numberedPos(5), 7);
    remove(4, 4);  // takes 7 inside (4, 8); 8 ... moves back
    EXPECT_THAT(view->savedPositions(), ElementsAre(2, 6));
    EXPECT_EQ(view->numberedPos(2), 2);
    EXPECT_EQ(view->numberedPos(5), -1);
    EXPECT_EQ(view->numberedPos(8), 6);
    std::vector<Position> stacked;
    for (const View::StackEntry& entry : view->positionStack())
        stacked.push_back(entry.position);
    EXPECT_THAT(stacked, ElementsAre(2, 6));
}

// The marked range and the highlight stay where they were, inside the text.
TEST_F(KeepingPositionsTest, MarkedRangeStaysButNeverPastTheEnd)
{
    pinned.set(settings().persistentblocks, 1);
    open("0123456789");
    view->setMarkedRange(6, 9);
    insert(0, "x");
    EXPECT_EQ(view->markedRangeStart(), 6);
    remove(0, 8);
    EXPECT_EQ(view->markedRangeStart(), 3);
    EXPECT_EQ(view->markedRangeEnd(), 3);
}

// A cursor beyond its line's end keeps its distance from the end.
TEST_F(KeepingPositionsTest, AVirtualColumnSurvivesEdits)
{
    pinned.set(settings().virtualSpace, 1);
    open("x\nab\ncd");
    view->jumpToLine(2);
    view->setCursorColumn(6);
    insert(7, "\nmore");
    insert(0, "z");
    EXPECT_EQ(view->getPosition(), 5);
    EXPECT_EQ(view->getCursorColumn(), 6);
    insert(3, "q");
    EXPECT_EQ(view->getPosition(), 6);
    EXPECT_EQ(view->getCursorColumn(), 7);
}

}  // namespace
}  // namespace zav
