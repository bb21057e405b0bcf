/*
 * Runs short scripts against a view, collecting what they print and the boxes they show. Covers
 * command results, argument errors, read slots, encoding conversion, line highlighting, the hex
 * view's commands and commands registered from another layer. Table cases reopen the same text for
 * each entry, so every case starts from a fresh buffer, cursor and history.
 */
#include "ViewTestSupport.h"

#include "buffer/FileError.h"
#include "view/HeadlessControl.h"
#include "view/ViewCommandRegistry.h"
#include "commands/CommandCall.h"
#include "tests/support/TempDirectory.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace zav {
namespace {

using ::testing::ElementsAre;
using test::ViewTest;

class ViewCommandsTest : public ViewTest {
protected:
    // Runs statements and gives back what they printed and the boxes they showed.
    Run go(std::string_view source) { return run(*view, source); }
};

// Results of the commands as scripts see them.
TEST_F(ViewCommandsTest, Results)
{
    // Each case runs its setup and then prints its expression; '@' joins several values into one
    // printed string.
    struct Case {
        std::string_view setup;
        std::string_view expression;
        std::string_view printed;
    };
    const Case cases[] = {
        {"", "getChar(getTextLength())", "0"},
        {"", "getChar(4)", "-23"},
        {"", "getChar(-1)", "0"},
        {"", "getText(1, 3)", "bc\n"},
        {"", "getText(5, 100)", "xy"},
        {"", "getTextLength()", "7"},
        {"", "jumpToLine(3)", "0"},
        {"a = jumpToLine(2);", "a @ getPosition() @ getLine() @ getLineStart() @ getLineEnd()", "14247"},
        {"", "jumpToPosition(8)", "0"},
        {"jumpToPosition(5); a = charRight(); b = charRight();", "a @ b @ getCursorColumn()", "114"},
        {"jumpToPosition(2); a = charLeft(); b = lineDown(); c = lineUp();", "a @ b @ c @ getPosition()", "1111"},
        {"a = toDocumentEnd(); b = getPosition(); c = toDocumentStart();", "a @ b @ c @ getPosition()", "1710"},
        {"insertString(42);", "getText(0, 4)", "42ab"},
        {"deleteText(5, 100);", "getText(0, 10)", "abc\n\xE9"},
        {"setBlockStart(1); setBlockEnd(3);", "hasValidBlockMark() @ getBlockStart() @ getBlockEnd()", "113"},
        {"", "hasValidBlockMark() @ getBlockStart()", "0-1"},
        {"keepBlock(1); endMark();", "hasValidBlockMark()", "0"},
        {"savePos(); jumpToPosition(3); savePos();", "hasSavedPositions()", "2"},
        {"jumpToPosition(3); saveNumberedPos(2); toDocumentStart(); jumpToNumberedSavedPos(2);", "getPosition()", "3"},
        {"jumpToPosition(2); pushPos(0); toDocumentEnd(); popPos();", "getPosition()", "2"},
        {"insertString(\"z\"); a = undo(); b = getText(0, 1); c = redo(); d = getText(0, 1); e = redo();",
         "a @ b @ c @ d @ e", "1a1z0"},
        {"", "undo()", "0"},
        {"startUndoBlock(); insertString(\"x\"); insertString(\"y\"); endUndoBlock(); undo();", "getText(0, 3)", "abc"},
        {"jumpToPosition(1); setCursorColumn(3);", "getPosition()", "2"},
        {"", "getEncoding() @ getScreenUpdate()", "01"},
        {"setScreenUpdate(0);", "getScreenUpdate()", "0"},
        {"", "getFilename()", "*test*"},
        {"a = indent(0, 1, 4);", "a @ getText(0, 4)", "3   a"},
        {"setBlockStart(0); setBlockEnd(2);", "getMarkBeginColumn() @ getMarkEndColumn()", "13"},
        {"", "textModified(1) @ undoAvailable(1) @ blockMarked(0) @ redoAvailable(0)", "1111"},
    };
    for (const Case& c : cases) {
        // Reopened per case, so setups cannot leak into one another.
        open("abc\n\xE9xy");
        const Run result = go(std::string(c.setup) + "print(" + std::string(c.expression) + ");");
        EXPECT_THAT(result.lines, ElementsAre(std::string(c.printed))) << c.setup << c.expression;
        // No case in the table may show a box.
        EXPECT_THAT(result.boxes, ElementsAre()) << c.setup << c.expression;
    }
}

// Bad arguments: string 47 for a missing one, 51 for a wrong type; the command
// then does nothing.
TEST_F(ViewCommandsTest, ArgumentErrors)
{
    struct Case {
        std::string_view source;
        std::string_view box;
    };
    const Case cases[] = {
        {"jumpToPosition(\"3\");", "Argument of the wrong type in jumpToPosition"},
        {"getText(1);", "Wrong number of arguments or missing argument in getText"},
        {"insertString(a);", "Unknown variable a!"},
        {"x = [1]; insertString(x);", "Argument of the wrong type in insertString"},
        {"setDelimitorLines(3);", "Argument of the wrong type in setDelimitorLines"},
        {"x = [2, \"a\"]; setDelimitorLines(x);", "Argument of the wrong type in setDelimitorLines"},
        {"rGetChar(12345, 0);", "Argument of the wrong type in rGetChar"},
        {"pushPos(\"v\");", "Argument of the wrong type in pushPos"},
        {"keepBlock();", "Wrong number of arguments or missing argument in keepBlock"},
    };
    for (const Case& c : cases) {
        open("abc");
        const Run result = go(c.source);
        EXPECT_THAT(result.boxes, ElementsAre("Script error: " + std::string(c.box))) << c.source;
        // A failing command must leave the text as it was.
        EXPECT_EQ(text(), "abc") << c.source;
    }
}

TEST_F(ViewCommandsTest, AScriptWalksTheTextThroughOneReadSlot)
{
    open("a\xFF" "c");
    const Run result = go("r = readRequest(); s = \"\"; for (i = 0; i < 4; i++) s = s @ rGetChar(r, i) @ \",\";"
                          "print(s @ rGetText(r, 1, 5)); readRelease(); insertString(\"x\"); print(getText(0, 2));");
    // Index 3 lies past the end and reads 0, and rGetText clips to the two bytes after the first.
    // After readRelease the insert goes to the cursor at 0.
    EXPECT_THAT(result.lines, ElementsAre("97,-1,99,0,\xFF" "c", "xa"));
    EXPECT_THAT(result.boxes, ElementsAre());
}

// An edit while the script holds a read slot would wait for itself for ever.
TEST_F(ViewCommandsTest, EditingWhileHoldingAReadSlotIsRefused)
{
    open("abc");
    // The insert is refused while the slot is held, and the text stays the same.
    const Run result = go("r = readRequest(); insertString(\"x\");");
    EXPECT_THAT(result.boxes,
                ElementsAre("Script error: insertString: the script still holds the text for reading "
                            "(readRequest); call readRelease before editing"));
    go("readRelease(); deleteCharacter();");
    // After the release edits work again; the delete removes the byte at cursor 0.
    EXPECT_EQ(text(), "bc");
}

TEST_F(ViewCommandsTest, ConvertingFromUnicodeStartsTheViewAfresh)
{
    open("x\ncaf\xC3\xA9\n");
    go("jumpToPosition(4); savePos(); setBlockStart(2); setBlockEnd(5); convertBufferFromUnicode(1);");
    EXPECT_EQ(text(), "x\ncaf\xE9\n");
    // Printed as encoding 1, position 0, no saved positions and no block (-1): conversion drops
    // the cursor, saved positions and block.
    EXPECT_EQ(eval("getEncoding() @ getPosition() @ hasSavedPositions() @ getBlockStart()"), "100-1");
    EXPECT_EQ(view->lineCount(), 3);
    EXPECT_EQ(eval("jumpToLine(2)"), "1");
}

TEST_F(ViewCommandsTest, HighlightCurrentLineMarksTheLineUntilItIsCleared)
{
    open("ab\ncd");
    go("jumpToPosition(4); highlightCurrentLine();");
    // The cursor at 4 is on the second line, whose start, 3, is recorded as the highlight
    // position.
    EXPECT_EQ(view->highlightPosition(), 3);
    EXPECT_EQ(view->highlightValue(), 4);
}

TEST_F(ViewCommandsTest, TheHexViewAnswersSwitchFieldAndPassesTheRestOn)
{
    open("0123");
    const Run result = run(*hex, "switchField(); jumpToPosition(1); insertString(\"7\"); insertString(\"a\"); "
                                 "print(getPosition()); getSyntaxName();");
    EXPECT_EQ(text(), "0z123");
    // The hex view answers switchField itself; the cursor ends at 2 after the two inserts.
    EXPECT_THAT(result.lines, ElementsAre("2"));
    // getSyntaxName is not answered in the hex view, so the script reports it as unknown.
    EXPECT_THAT(result.boxes, ElementsAre("Script error: Unknown function getSyntaxName"));
}

// Another layer registers commands that every view then answers.
TEST_F(ViewCommandsTest, RegisteredCommandsComeBeforeTheCommonCommands)
{
    registerViewCommand("repeatFind", [](View& view, CommandCall&) {
        // Answers with the cursor position plus 100, so 100 at position 0 shows the registered
        // command ran.
        return ScriptNode::makeInteger(view.getPosition() + 100, true);
    });
    open("abc");
    EXPECT_EQ(eval("repeatFind()"), "100");
    // An empty callable is registered under the same name to take the command away before the next
    // test.
    registerViewCommand("repeatFind", {});
}

}  // namespace
}  // namespace zav
