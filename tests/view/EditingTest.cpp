/*
 * Tests the text view's editing commands: overwrite and insert, filling virtual space, deleting
 * line ends, column and stream blocks, both clipboards, indenting and block ends. Each test pins
 * the settings it needs, opens a text, drives the view and compares text(), positions and block
 * ends. undoAll shows how many undo steps an edit made: a single entry means one undo restores the
 * whole edit.
 */
#include "ViewTestSupport.h"

#include "base/UserInterface.h"
#include "commands/ZClipboard.h"

#include <gmock/gmock.h>

namespace zav {
namespace {

using ::testing::ElementsAre;
using test::ViewTest;

class EditingTest : public ViewTest {
protected:
    // Start is set first because setting an end below the current start drags the start along. For
    // begin <= end this order leaves exactly [begin, end).
    void markBlock(Position begin, Position end)
    {
        view->setBlockStart(begin);
        view->setBlockEnd(end);
    }
    // Text after each undo, back to the start.
    std::vector<std::string> undoAll()
    {
        // Stops when undo() reports nothing left, so an empty result means no undo step was
        // recorded.
        std::vector<std::string> texts;
        while (view->undo())
            texts.push_back(text());
        return texts;
    }
};

TEST_F(EditingTest, OverwriteReplacesAByteAndOneUndoTakesItBack)
{
    pinned.set(settings().insertmode, 0);
    open("abc");
    // With insertmode 0, a one-byte insert replaces the byte under the cursor and steps past it.
    view->insertString("x");
    EXPECT_EQ(text(), "xbc");
    EXPECT_EQ(view->getPosition(), 1);
    EXPECT_THAT(undoAll(), ElementsAre("abc"));
}

TEST_F(EditingTest, OverwriteAtALineEndInserts)
{
    pinned.set(settings().insertmode, 0);
    open("ab\r\ncd");
    view->toLineEnd();
    view->insertString("x");
    EXPECT_EQ(text(), "abx\r\ncd");
    view->insertString("yz");  // more than one byte always inserts
    EXPECT_EQ(text(), "abxyz\r\ncd");
}

TEST_F(EditingTest, TypingInVirtualSpaceFillsTheGapInOneUndoStep)
{
    struct Case {
        int optimalFill;
        std::string_view line;
        Position column;
        std::string_view typed;
    };
    // Columns count from 1 and tab stops fall at 9 and 17. In "ab", column 12 takes a tab to 9
    // plus three spaces, and column 9 takes the tab alone. With optimalfill off, column 6 takes
    // three spaces.
    const Case cases[] = {
        {0, "ab", 6, "ab   x"},
        {1, "ab", 12, "ab\t   x"},
        {1, "ab", 9, "ab\tx"},
        {0, "a\tb", 12, "a\tb  x"},
    };
    pinned.set(settings().virtualSpace, 1);
    for (const Case& c : cases) {
        pinned.set(settings().optimalfill, c.optimalFill);
        open(std::string(c.line) + "\nnext");
        view->setCursorColumn(c.column);
        view->insertString("x");
        EXPECT_EQ(text(), std::string(c.typed) + "\nnext") << c.line << " column " << c.column;
        // The cursor lands one past the typed column, and the single undoAll entry shows that the
        // fill and the character form one step.
        EXPECT_EQ(view->getCursorColumn(), c.column + 1);
        EXPECT_THAT(undoAll(), ElementsAre(std::string(c.line) + "\nnext"));
    }
}

TEST_F(EditingTest, DeleteCharacterTakesALineEndAsOneUnit)
{
    struct Case {
        std::string_view text;
        Position at;
        std::string_view after;
    };
    // CR LF, CR CR LF, a lone LF and a lone CR each go as one unit. At the text end or in an empty
    // text, nothing is removed.
    const Case cases[] = {
        {"ab\r\ncd", 2, "abcd"},  {"ab\r\r\ncd", 2, "abcd"}, {"ab\ncd", 2, "abcd"}, {"a\rb", 1, "ab"},
        {"abc", 3, "abc"},        {"abc", 0, "bc"},          {"", 0, ""},
    };
    for (const Case& c : cases) {
        open(c.text);
        view->jumpToPosition(c.at);
        view->deleteCharacter();
        EXPECT_EQ(text(), c.after) << testing::PrintToString(c.text);
    }
}

// A column block from display column 3 to 5: a tab that covers those columns
// is not cut through, a short line loses nothing.
TEST_F(EditingTest, DeletingAColumnBlockCutsEachLine)
{
    pinned.set(settings().columnblock, 1);
    open("abcdef\nab\n\tz\nabcdef");
    view->jumpToPosition(2);
    view->beginMark();
    view->jumpToPosition(17);
    view->endMark();
    // Positions 2 and 17 are 'c' of the first line and 'e' of the last, at display columns 3 and
    // 5. The cut takes columns 3 and 4 ("cd").
    EXPECT_EQ(view->getMarkBeginColumn(), 3);
    EXPECT_EQ(view->getMarkEndColumn(), 5);
    view->deleteBlock();
    EXPECT_EQ(text(), "abef\nab\n\tz\nabef");
    EXPECT_EQ(view->getBlockStart(), view->getBlockEnd());
    EXPECT_THAT(undoAll(), ElementsAre("abcdef\nab\n\tz\nabcdef"));
}

TEST_F(EditingTest, CopyingAColumnBlockEndsEveryLine)
{
    struct Case {
        int crlf;
        std::string_view copied;
    };
    // The crlf setting picks the line end appended to every copied row, the last one included.
    const Case cases[] = {{1, "cd\r\n\r\nxy\r\n"}, {0, "cd\n\nxy\n"}};
    pinned.set(settings().columnblock, 1);
    pinned.set(settings().virtualSpace, 1);
    for (const Case& c : cases) {
        pinned.set(settings().crlf, c.crlf);
        open("abcdef\r\nab\r\nwwxyz");
        view->jumpToPosition(2);
        view->beginMark();
        // Position 16 is 'z' at column 5, so the rows are "cd", an empty row for the short line
        // "ab", and "xy".
        view->jumpToPosition(16);
        view->endMark();
        view->copyBlockToClipboard();
        EXPECT_EQ(userInterface().pasteFromClipboard(), std::string(c.copied));
    }
}

TEST_F(EditingTest, PastingColumnsAtTheLastLineAddsLines)
{
    pinned.set(settings().columnblock, 1);
    userInterface().copyToClipboard("11\r\n22\n33");
    open("abcd\nef");
    // Position 6 is 'f' at column 2. Rows past the last line become new lines padded with a blank
    // to column 2, and the cursor ends after the last row, at 17.
    view->jumpToPosition(6);
    EXPECT_TRUE(view->pasteBlockFromClipboard());
    EXPECT_EQ(text(), "abcd\ne11f\n 22\n 33");
    EXPECT_EQ(view->getPosition(), 17);
    EXPECT_EQ(view->getBlockStart(), -1);
    EXPECT_THAT(undoAll(), ElementsAre("abcd\nef"));
}

TEST_F(EditingTest, PastingColumnsKeepsTheirColumnOverTabsAndShortLines)
{
    pinned.set(settings().columnblock, 1);
    pinned.set(settings().persistentblocks, 1);
    userInterface().copyToClipboard("X\nY\nZ\n");
    open("abcdefghij\n\tq\nab");
    view->jumpToPosition(8);  // display column 9
    view->pasteBlockFromClipboard();
    // Y lands after the tab, which already covers columns 1 to 8. "ab" gets six spaces to reach
    // column 9, and the trailing newline adds no row.
    EXPECT_EQ(text(), "abcdefghXij\n\tYq\nab      Z");
    // The pasted rows stay marked, from X at 8 to just past Z at 24, spanning columns 9 to 10.
    EXPECT_EQ(view->getBlockStart(), 8);
    EXPECT_EQ(view->getBlockEnd(), 25);
    EXPECT_EQ(view->getMarkBeginColumn(), 9);
    EXPECT_EQ(view->getMarkEndColumn(), 10);
}

TEST_F(EditingTest, TypingReplacesAMarkedBlockUnlessBlocksArePersistent)
{
    struct Case {
        int persistent;
        std::string_view after;
    };
    // The cursor stands at the block end 6. A non-persistent block [1, 6) is replaced by the x,
    // while a persistent one stays and the x goes in at the cursor.
    const Case cases[] = {{0, "0x6789"}, {1, "012345x6789"}};
    for (const Case& c : cases) {
        pinned.set(settings().persistentblocks, c.persistent);
        open("0123456789");
        markBlock(1, 6);
        view->jumpToPosition(6);
        view->insertString("x");
        EXPECT_EQ(text(), c.after);
        EXPECT_THAT(undoAll(), ElementsAre("0123456789"));
    }
}

TEST_F(EditingTest, DeleteCharacterOrPasteReplacesAMarkedBlock)
{
    open("0123456789");
    markBlock(2, 5);
    // With a block marked, deleteCharacter removes "234" rather than one byte.
    view->deleteCharacter();
    EXPECT_EQ(text(), "0156789");
    userInterface().copyToClipboard("AB");
    markBlock(0, 2);
    view->jumpToPosition(0);
    EXPECT_TRUE(view->pasteBlockFromClipboard());
    EXPECT_EQ(text(), "AB56789");
    EXPECT_EQ(view->getPosition(), 2);
    // The paste replaced "01" and counts as a second undo step after the delete.
    EXPECT_THAT(undoAll(), ElementsAre("0156789", "0123456789"));
}

TEST_F(EditingTest, AStreamPasteMarksThePastedTextWhenBlocksArePersistent)
{
    pinned.set(settings().persistentblocks, 1);
    userInterface().copyToClipboard("xyz");
    open("ab");
    view->jumpToPosition(1);
    EXPECT_TRUE(view->pasteBlockFromClipboard());
    EXPECT_EQ(text(), "axyzb");
    EXPECT_EQ(view->getBlockStart(), 1);
    EXPECT_EQ(view->getBlockEnd(), 4);
}

// A clipboard text with characters the editor's encoding cannot hold: they
// come as '?' and the user hears how many.
class LossyClipboard : public test::BoxRecorder {
public:
    // The second member is the count of replaced characters that the message reports.
    std::optional<PastedText> pasteTextFromClipboard() override { return PastedText{"a?b?", 2}; }
};

TEST_F(EditingTest, APasteTellsHowManyCharactersBecameQuestionMarks)
{
    LossyClipboard clipboard;
    // While the recorder is the user interface, the paste reads from it and the message box is
    // recorded in it. take() then yields that box.
    setUserInterface(&clipboard);
    open("xy");
    view->jumpToPosition(1);
    EXPECT_TRUE(view->pasteBlockFromClipboard());
    setUserInterface(&boxes);
    EXPECT_EQ(text(), "xa?b?y");
    EXPECT_THAT(clipboard.take(), ElementsAre("Unicode file: 2 characters of the pasted text have no place in the "
                                              "editor's character set and were pasted as \"?\"."));
}

TEST_F(EditingTest, CutAndCopyNeedABlock)
{
    open("0123456789");
    userInterface().copyToClipboard("kept");
    // Without a block, cut and copy change neither the clipboard nor the text.
    view->cutBlockToClipboard();
    view->copyBlockToClipboard();
    EXPECT_EQ(userInterface().pasteFromClipboard(), "kept");
    markBlock(3, 6);
    view->cutBlockToClipboard();
    EXPECT_EQ(userInterface().pasteFromClipboard(), "345");
    EXPECT_EQ(text(), "0126789");
}

TEST_F(EditingTest, TheProgramsClipboard)
{
    open("0123456789");
    markBlock(4, 7);
    view->copyBlockToZClipboard();
    EXPECT_EQ(zClipboard(), "456");
    // Clearing the mark keeps the paste from acting on the block [4, 7), so it inserts at 0.
    view->resetMark();
    view->jumpToPosition(0);
    EXPECT_TRUE(view->pasteBlockFromZClipboard());
    EXPECT_EQ(text(), "4560123456789");
    EXPECT_EQ(view->getPosition(), 3);
    setZClipboard("");
    EXPECT_FALSE(view->pasteBlockFromZClipboard());
}

TEST_F(EditingTest, IndentFillsToAColumnWithTabsWhereTheyFit)
{
    struct Case {
        int optimalFill;
        Position from, to;
        std::string_view blanks;
    };
    // indent(1, from, to) inserts blanks at position 1 to go from column from to column to. With
    // optimalfill, 3 to 20 is tabs to 9 and 17 plus three spaces, and 1 to 9 is one tab. Equal or
    // backward columns insert nothing.
    const Case cases[] = {
        {1, 3, 20, "\t\t   "}, {0, 3, 20, "                 "}, {1, 1, 9, "\t"}, {1, 5, 5, ""}, {1, 9, 3, ""},
    };
    for (const Case& c : cases) {
        pinned.set(settings().optimalfill, c.optimalFill);
        open("xy");
        const Position after = view->indent(1, c.from, c.to);
        EXPECT_EQ(text(), "x" + std::string(c.blanks) + "y");
        EXPECT_EQ(after, 1 + static_cast<Position>(c.blanks.size()));
    }
}

TEST_F(EditingTest, SetBlockEndsPullEachOtherAlong)
{
    open("0123456789");
    // With no block, setting one end puts the other there too. Afterwards a start past the end
    // drags the end along, and an end before the start drags the start.
    view->setBlockEnd(4);
    EXPECT_EQ(view->getBlockStart(), 4);
    view->setBlockStart(2);
    EXPECT_EQ(std::pair(view->getBlockStart(), view->getBlockEnd()), std::pair(2, 4));
    view->setBlockStart(6);
    EXPECT_EQ(std::pair(view->getBlockStart(), view->getBlockEnd()), std::pair(6, 6));
    view->setBlockEnd(1);
    EXPECT_EQ(std::pair(view->getBlockStart(), view->getBlockEnd()), std::pair(1, 1));
}

TEST_F(EditingTest, ToggleColumnBlockTellsTheScripts)
{
    open("abc");
    view->toggleColumnBlock();
    EXPECT_EQ(settings().columnblock.load(), 1);
    view->toggleColumnBlock();
    // Each toggle flips the setting and queues its own columnBlockSet call for the scripts.
    EXPECT_THAT(holder.takePending(), ElementsAre("columnBlockSet(1);", "columnBlockSet(0);"));
}

}  // namespace
}  // namespace zav
