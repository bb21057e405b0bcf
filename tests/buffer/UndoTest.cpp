/*
 * Tests the TextBuffer undo history. The Undo fixture prepares a buffer holding "loaded" as a
 * loader would: inserted silently, history cleared, then notifyLoaded, so the empty history's
 * start is the saved text and the modified flag is off. ViewLike listens to the history's reports
 * and clears the buffer's modified flag when told the text is the saved one. The cases pin down
 * the cursor each undo or redo returns, how groups, nested groups, empty groups and overwrites are
 * stored and replayed, how redo records are dropped, how the size limit trims old records, and how
 * the saved point is tracked and lost.
 */
#include "BufferTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zav {
namespace {

using test::insertAt;
using test::removeAt;
using test::textOf;
using ::testing::ElementsAre;

// Reacts as a view does: notes every report and clears the buffer's modified
// flag when the history says the text is the saved one.
class ViewLike : public UndoObserver {
public:
    // Registers in the constructor and unregisters in the destructor, so it must be destroyed
    // before the buffer. Each test declares it after the fixture's buffer exists, which ensures
    // this.
    explicit ViewLike(TextBuffer& buffer) : buffer_(buffer) { buffer_.undoHistory().addObserver(this); }
    ~ViewLike() override { buffer_.undoHistory().removeObserver(this); }

    void undoStateChanged(bool canUndo, bool unmodified) override
    {
        log.push_back("undo " + std::to_string(canUndo) + " " + std::to_string(unmodified));
        // unmodified is true when an undo lands on the saved text; the flag is then cleared as a
        // view would.
        if (unmodified)
            buffer_.setModified(false);
    }
    void redoStateChanged(bool canRedo, bool atSavedPoint) override
    {
        log.push_back("redo " + std::to_string(canRedo) + " " + std::to_string(atSavedPoint));
        if (atSavedPoint)
            buffer_.setModified(false);
    }

    std::vector<std::string> log;

private:
    TextBuffer& buffer_;
};

// A buffer holding loaded text, as the loader leaves it.
class Undo : public ::testing::Test {
protected:
    Undo()
    {
        // Clearing the history after the silent insert means "loaded" itself cannot be undone, and
        // notifyLoaded then resets the flags.
        insertAt(buffer, 0, "loaded", kSilentEdit);
        buffer.clearUndoHistory();
        buffer.notifyLoaded(false, false);
    }

    TextBuffer buffer;
    // Far above what any test here stores, so trimming only happens where a test installs a
    // smaller limit.
    test::ScopedUndoLimit limit{5120000};
};

TEST_F(Undo, TypingThreeCharactersAndUndoingThemReturnsToTheLoadedText)
{
    ViewLike view(buffer);
    insertAt(buffer, 6, "a");
    insertAt(buffer, 7, "b");
    insertAt(buffer, 8, "c");
    EXPECT_TRUE(buffer.modified());
    EXPECT_THAT(view.log, ElementsAre("undo 1 0")) << "only the first push changes what is possible";

    view.log.clear();
    // Separate inserts are separate records. Undoing "c", inserted at 8, puts the cursor at 8,
    // where the change was.
    EXPECT_EQ(buffer.undo().cursor, 8);
    EXPECT_EQ(buffer.undo().cursor, 7);
    EXPECT_THAT(view.log, ElementsAre("redo 1 0")) << "the first undo makes redo possible";
    EXPECT_TRUE(buffer.modified());

    view.log.clear();
    const UndoResult last = buffer.undo();
    EXPECT_TRUE(last.stepped);
    EXPECT_EQ(last.cursor, 6);
    EXPECT_EQ(textOf(buffer), "loaded");
    // The third undo reaches the start of the cleared history, which is the saved text. Both
    // reports say so, and ViewLike clears the flag.
    EXPECT_THAT(view.log, ElementsAre("undo 0 1", "redo 1 1")) << "back at the loaded text";
    EXPECT_FALSE(buffer.modified());

    const UndoResult none = buffer.undo();
    // An UndoResult converts to false when nothing stepped, and it then carries no cursor.
    EXPECT_FALSE(none);
    EXPECT_FALSE(none.cursor);
}

TEST_F(Undo, UndoAndRedoPutTheCursorWhereTheChangeWas)
{
    removeAt(buffer, 1, 3);  // "led"
    EXPECT_EQ(textOf(buffer), "led");
    const UndoResult undone = buffer.undo();
    EXPECT_EQ(textOf(buffer), "loaded");
    // 4 is 1 + 3: the removal started at 1 and three bytes came back.
    EXPECT_EQ(undone.cursor, 4) << "after the bytes put back";
    const UndoResult redone = buffer.redo();
    EXPECT_EQ(textOf(buffer), "led");
    EXPECT_EQ(redone.cursor, 1) << "where the bytes were taken out";
    EXPECT_FALSE(buffer.redo());
}

TEST_F(Undo, AGroupIsUndoneAndRedoneAsOne)
{
    buffer.startUndoBlock();
    insertAt(buffer, 0, "1");
    insertAt(buffer, 7, "2");
    buffer.endUndoBlock();
    EXPECT_EQ(textOf(buffer), "1loaded2");

    const UndoResult undone = buffer.undo();
    EXPECT_EQ(textOf(buffer), "loaded");
    // A group is undone record by record in reverse, and the cursor comes from the last one taken
    // back.
    EXPECT_EQ(undone.cursor, 0) << "the last change taken back was the first insert";
    const UndoResult redone = buffer.redo();
    EXPECT_EQ(textOf(buffer), "1loaded2");
    // 8 is 7 + 1: after the "2" inserted at 7, the last record redone.
    EXPECT_EQ(redone.cursor, 8);
    EXPECT_FALSE(buffer.redo());
}

TEST_F(Undo, AnOverwriteIsOneRecordThatUndoAndRedoWriteBackInPlace)
{
    const auto overwrite = [&](Position position, std::string_view bytes) {
        WriteAccess access(buffer);
        return buffer.overwriteText(access.slot(), position, bytes);
    };
    buffer.startUndoBlock();
    ASSERT_TRUE(overwrite(0, "LO"));
    insertAt(buffer, 6, "!");
    ASSERT_TRUE(overwrite(4, "ED"));
    buffer.endUndoBlock();
    EXPECT_EQ(textOf(buffer), "LOadED!");
    EXPECT_EQ(buffer.undoHistory().entryCount(), 5u) << "two markers and one record per change";
    // 9 bytes: 2 before and 2 after the first overwrite, 1 for the "!", and 2 before and 2 after
    // the second overwrite.
    EXPECT_EQ(buffer.undoHistory().storedBytes(), 9) << "an overwrite keeps the bytes before and after it";

    const UndoResult undone = buffer.undo();
    EXPECT_EQ(textOf(buffer), "loaded");
    // 2 is 0 + 2, the end of the first overwrite; redo's 6 is 4 + 2, the end of the last one.
    EXPECT_EQ(undone.cursor, 2) << "after the first overwrite, the last change taken back";
    const UndoResult redone = buffer.redo();
    EXPECT_EQ(textOf(buffer), "LOadED!");
    EXPECT_EQ(redone.cursor, 6);
}

TEST_F(Undo, NestedGroupsAreUndoneByOneUndo)
{
    insertAt(buffer, 0, "<");
    // Inner markers do not split the outer group, so one undo takes back both "a" and "b" but
    // leaves the earlier "<".
    buffer.startUndoBlock();
    buffer.startUndoBlock();
    insertAt(buffer, 1, "a");
    buffer.endUndoBlock();
    insertAt(buffer, 2, "b");
    buffer.endUndoBlock();
    EXPECT_EQ(textOf(buffer), "<abloaded");
    buffer.undo();
    EXPECT_EQ(textOf(buffer), "<loaded");
    buffer.redo();
    EXPECT_EQ(textOf(buffer), "<abloaded");
}

TEST_F(Undo, EmptyGroupsAreSkipped)
{
    insertAt(buffer, 0, "x");
    buffer.startUndoBlock();
    buffer.endUndoBlock();
    buffer.startUndoBlock();
    buffer.startUndoBlock();
    buffer.endUndoBlock();
    buffer.endUndoBlock();
    // Undo steps over the two empty groups to the insert before them, and its cursor is that
    // insert's position, 0.
    const UndoResult undone = buffer.undo();
    EXPECT_EQ(textOf(buffer), "loaded") << "one undo passes both empty groups and takes back the insert";
    EXPECT_EQ(undone.cursor, 0);
    EXPECT_FALSE(buffer.undoHistory().canUndo());

    const UndoResult redone = buffer.redo();
    EXPECT_EQ(textOf(buffer), "xloaded");
    EXPECT_EQ(redone.cursor, 1);
    EXPECT_TRUE(buffer.undoHistory().canRedo()) << "redo stops after the change; the empty groups stay ahead";
}

TEST_F(Undo, AnEmptyGroupAloneStepsWithoutChangingText)
{
    buffer.startUndoBlock();
    buffer.endUndoBlock();
    const UndoResult undone = buffer.undo();
    // With nothing but an empty group to undo, the result still counts as a step but has no
    // cursor.
    EXPECT_TRUE(undone.stepped);
    EXPECT_FALSE(undone.cursor);
    EXPECT_EQ(textOf(buffer), "loaded");
}

TEST_F(Undo, ANewEditDiscardsWhatCouldBeRedone)
{
    insertAt(buffer, 0, "a");
    insertAt(buffer, 0, "b");
    insertAt(buffer, 0, "c");
    buffer.undo();
    buffer.undo();
    // After two undos the three records are still held for redo.
    EXPECT_EQ(buffer.undoHistory().entryCount(), 3u);
    insertAt(buffer, 0, "d");
    // The new insert drops the two redoable records and adds its own, leaving "a" and "d".
    EXPECT_EQ(buffer.undoHistory().entryCount(), 2u);
    EXPECT_FALSE(buffer.redo());
    EXPECT_EQ(textOf(buffer), "daloaded");
    buffer.undo();
    buffer.undo();
    EXPECT_EQ(textOf(buffer), "loaded");
}

TEST_F(Undo, OldRecordsAreTrimmedToTheUndoSize)
{
    // With a limit of 10, two 4-byte records fit in 8 bytes. A third would make 12, so the oldest
    // is dropped and the history is marked truncated.
    test::ScopedUndoLimit small(10);
    insertAt(buffer, 0, "aaaa");
    insertAt(buffer, 0, "bbbb");
    EXPECT_FALSE(buffer.undoHistory().truncated());
    insertAt(buffer, 0, "cccc");
    EXPECT_TRUE(buffer.undoHistory().truncated());
    EXPECT_EQ(buffer.undoHistory().entryCount(), 2u);
    EXPECT_EQ(buffer.undoHistory().storedBytes(), 8);

    insertAt(buffer, 0, std::string(20, 'z'));
    // A single 20-byte record exceeds the limit, so every older record goes and it alone stays.
    EXPECT_EQ(buffer.undoHistory().entryCount(), 1u) << "a record beyond the limit is kept alone";
    EXPECT_EQ(buffer.undoHistory().storedBytes(), 20);
    buffer.undo();
    // Only the 20-byte insert can be undone, so the text stops at "ccccbbbbaaaaloaded".
    EXPECT_FALSE(buffer.undo());
    EXPECT_EQ(textOf(buffer), "ccccbbbbaaaaloaded");
}

TEST_F(Undo, ATrimmedHistoryDoesNotClaimTheLoadedText)
{
    // A limit of 2 bytes keeps only the last two one-byte inserts, so two undos end at "aloaded"
    // rather than at the loaded text.
    test::ScopedUndoLimit small(2);
    ViewLike view(buffer);
    insertAt(buffer, 0, "a");
    insertAt(buffer, 0, "b");
    insertAt(buffer, 0, "c");
    buffer.undo();
    buffer.undo();
    EXPECT_EQ(textOf(buffer), "aloaded");
    EXPECT_EQ(view.log.back(), "undo 0 0") << "the text is not the loaded one: 'a' could not be kept";
    EXPECT_TRUE(buffer.modified());
}

TEST_F(Undo, UndoingBackToTheSavedTextClearsTheModifiedFlag)
{
    ViewLike view(buffer);
    insertAt(buffer, 6, "1");
    buffer.setModified(false, true);  // saved here
    insertAt(buffer, 7, "2");
    EXPECT_TRUE(buffer.modified());

    view.log.clear();
    buffer.undo();
    EXPECT_TRUE(buffer.undoHistory().atSavedPoint());
    EXPECT_THAT(view.log, ElementsAre("undo 1 1", "redo 1 1"));
    EXPECT_FALSE(buffer.modified());

    view.log.clear();
    buffer.undo();
    EXPECT_FALSE(buffer.undoHistory().atSavedPoint());
    // One step before the saved point both reports say unmodified is false, so the flag stays set.
    EXPECT_THAT(view.log, ElementsAre("undo 0 0", "redo 1 0")) << "past the save: modified again";
    EXPECT_TRUE(buffer.modified());

    buffer.redo();
    EXPECT_TRUE(buffer.undoHistory().atSavedPoint());
    EXPECT_FALSE(buffer.modified());
    buffer.redo();
    EXPECT_FALSE(buffer.undoHistory().atSavedPoint());
    EXPECT_TRUE(buffer.modified());
}

TEST_F(Undo, TheSavedPointIsLostWithTheRedoPart)
{
    insertAt(buffer, 0, "a");
    insertAt(buffer, 0, "b");
    buffer.setModified(false, true);
    buffer.undo();
    insertAt(buffer, 0, "c");  // the saved text "baloaded" can no longer come back
    buffer.undo();
    EXPECT_FALSE(buffer.undoHistory().atSavedPoint());
    EXPECT_EQ(textOf(buffer), "aloaded");
}

TEST_F(Undo, ClearingForgetsEveryRecord)
{
    insertAt(buffer, 0, "a");
    buffer.clearUndoHistory();
    EXPECT_FALSE(buffer.undo());
    EXPECT_FALSE(buffer.redo());
    EXPECT_EQ(buffer.undoHistory().storedBytes(), 0);
    // Clearing also makes the current text the saved point.
    EXPECT_TRUE(buffer.undoHistory().atSavedPoint()) << "the text after a load is the file's";
}

TEST_F(Undo, EditsMadeWithoutRecordingLeaveNoRecord)
{
    // removeAt at 0 with length 2 takes out "al" from "aloaded"; neither edit leaves a record.
    insertAt(buffer, 0, "a", {.recordUndo = false});
    removeAt(buffer, 0, 2, {.recordUndo = false});
    EXPECT_FALSE(buffer.undoHistory().canUndo());
}

}  // namespace
}  // namespace zav
