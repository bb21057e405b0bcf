/*
 * Tests the hex view, which shows sixteen bytes a line with an address, a hex field and a
 * character field. The tests cover moves, nibble-wise typing, click mapping, rendered lines,
 * positions across buffer edits, the status text and ByteValues formatting. openHex makes the hex
 * view the holder's current view and executor, and type feeds one key at a time.
 */
#include "ViewTestSupport.h"

#include "view/ByteValues.h"

#include <gmock/gmock.h>

namespace zav {
namespace {

using test::ViewTest;

class HexViewTest : public ViewTest {
protected:
    void openHex(std::string_view text)
    {
        open(text);
        holder.setCurrentView(hex.get());
        holder.setExecutor(hex.get());
    }
    void type(std::string_view keys)
    {
        for (const char key : keys)
            hex->insertString(std::string_view(&key, 1));
    }
};

TEST_F(HexViewTest, SixteenBytesALine)
{
    openHex(std::string(17, 'x'));
    EXPECT_EQ(hex->lineCount(), 2);
    hex->jumpToPosition(16);
    EXPECT_EQ(hex->getLine(), 2);
    EXPECT_EQ(hex->getCursorColumn(), 1);
    EXPECT_EQ(hex->lineStartOf(2), 16);
    EXPECT_FALSE(hex->jumpToLine(3));
    EXPECT_FALSE(hex->jumpToPosition(18));
}

TEST_F(HexViewTest, LineMovesStayInsideTheText)
{
    openHex(std::string(20, 'x'));
    hex->jumpToPosition(10);
    // From 10, a line down would reach 26, past the end 20, so the move fails rather than
    // clamping. From 3 it reaches 19, and toLineEnd stops at the text end.
    EXPECT_FALSE(hex->lineDown());
    EXPECT_EQ(hex->getPosition(), 10);
    hex->jumpToPosition(3);
    EXPECT_TRUE(hex->lineDown());
    EXPECT_EQ(hex->getPosition(), 19);
    EXPECT_TRUE(hex->lineUp());
    EXPECT_FALSE(hex->lineUp());
    hex->jumpToPosition(18);
    hex->toLineStart();
    EXPECT_EQ(hex->getPosition(), 16);
    hex->toLineEnd();
    EXPECT_EQ(hex->getPosition(), 20);
}

TEST_F(HexViewTest, CharMovesStepThroughNibblesInTheHexField)
{
    openHex("0123456789");
    hex->switchField();
    ASSERT_EQ(hex->field(), HexView::Field::hex);
    hex->jumpToPosition(5);
    struct Step {
        bool right;
        Position position;
        int nibble;
    };
    // Each byte has nibbles 0 and 1. Moving right from nibble 1 goes to the next byte's nibble 0,
    // and moving left mirrors that.
    const Step steps[] = {{true, 5, 1}, {true, 6, 0}, {false, 5, 1}, {false, 5, 0}, {false, 4, 1}};
    for (const Step& step : steps) {
        EXPECT_TRUE(step.right ? hex->charRight() : hex->charLeft());
        EXPECT_EQ(hex->getPosition(), step.position);
        EXPECT_EQ(hex->nibble(), step.nibble);
    }
    hex->switchField();
    hex->jumpToPosition(0);
    EXPECT_FALSE(hex->charLeft());
    hex->jumpToPosition(10);
    EXPECT_FALSE(hex->charRight());
}

// Typing hex digits: in insert mode two digits make a new byte, in overwrite
// mode they replace the byte under the cursor; anything else changes nothing.
TEST_F(HexViewTest, TypingDigitsInTheHexField)
{
    struct Case {
        int insertMode;
        std::string_view keys;
        std::string_view text;
        Position cursor;
    };
    // The first digit sets the high nibble: in insert mode "4" makes a new byte 0x40 '@', and in
    // overwrite it turns '0' into '@'. The second digit sets the low nibble and moves on, so "41"
    // gives 'A'. Lower-case digits count, and other keys are ignored.
    const Case cases[] = {
        {1, "41", "A012", 1}, {0, "41", "A12", 1}, {1, "4", "@012", 0}, {0, "4", "@12", 0},
        {1, "g", "012", 0},   {0, "4F4b", "OK2", 2}, {1, "Z", "012", 0},
    };
    for (const Case& c : cases) {
        pinned.set(settings().insertmode, c.insertMode);
        openHex("012");
        hex->switchField();
        type(c.keys);
        EXPECT_EQ(text(), c.text) << c.keys << " insert mode " << c.insertMode;
        EXPECT_EQ(hex->getPosition(), c.cursor) << c.keys;
    }
}

TEST_F(HexViewTest, OneUndoTakesBackOneNibble)
{
    openHex("012");
    hex->switchField();
    type("41");
    EXPECT_TRUE(hex->undo());
    EXPECT_EQ(text(), "@012");
    EXPECT_TRUE(hex->undo());
    EXPECT_EQ(text(), "012");
}

TEST_F(HexViewTest, TheCharacterFieldTypesBytes)
{
    // The view starts in the character field. insertmode, changed after opening, applies to the
    // next key.
    pinned.set(settings().insertmode, 0);
    openHex("abc");
    type("XY");
    EXPECT_EQ(text(), "XYc");
    pinned.set(settings().insertmode, 1);
    type("Z");
    EXPECT_EQ(text(), "XYZc");
    hex->deleteCharacter();
    EXPECT_EQ(text(), "XYZ");
}

TEST_F(HexViewTest, ClicksChooseFieldColumnAndNibble)
{
    openHex(std::string(40, 'x'));
    hex->jumpToPosition(20);
    struct Case {
        int cell;
        HexView::Field field;
        Position position;
        int nibble;
    };
    // Byte k's digits sit at cells 10+3k and 11+3k of the cursor line, which starts at 16. Cells
    // before 10 give byte 16, nibble 0, and the gap after byte 31's digits gives its nibble 1.
    // Characters start at cell 60, one cell per byte, and cells beyond give byte 31.
    const Case cases[] = {
        {5, HexView::Field::hex, 16, 0},        {10, HexView::Field::hex, 16, 0},
        {11, HexView::Field::hex, 16, 1},       {13, HexView::Field::hex, 17, 0},
        {57, HexView::Field::hex, 31, 1},       {60, HexView::Field::character, 16, 0},
        {75, HexView::Field::character, 31, 0}, {90, HexView::Field::character, 31, 0},
    };
    for (const Case& c : cases) {
        hex->placeAtX(c.cell);
        EXPECT_EQ(hex->field(), c.field) << "cell " << c.cell;
        EXPECT_EQ(hex->getPosition(), c.position) << "cell " << c.cell;
        if (c.field == HexView::Field::hex) {
            EXPECT_EQ(hex->nibble(), c.nibble) << "cell " << c.cell;
        }
    }
    hex->placeAtX(13);
    EXPECT_EQ(hex->cursorX(), 13);
    hex->placeAtX(62);
    EXPECT_EQ(hex->cursorX(), 62);
}

TEST_F(HexViewTest, LineTextShowsAddressHexAndCharacters)
{
    openHex(std::string("AB\n\xE9") + std::string(14, 'z') + "end");
    // The address is the decimal offset. The LF and 0xE9 show as '.', and a short line is padded
    // to full width.
    EXPECT_EQ(hex->lineText(1, true, true),
              "00000000  41 42 0a e9 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a   AB..zzzzzzzzzzzz");
    EXPECT_EQ(hex->lineText(2, false, false),
              "00000016  7a 7a 65 6e 64                                    zzend           ");
}

TEST_F(HexViewTest, PositionsFollowEdits)
{
    openHex("0123456789");
    hex->jumpToPosition(6);
    hex->saveNumberedPos(1);
    {
        WriteAccess access(*buffer);
        buffer->insertText(access.slot(), 2, "abc");
    }
    EXPECT_EQ(hex->getPosition(), 9);
    EXPECT_EQ(hex->numberedPos(1), 9);
    {
        WriteAccess access(*buffer);
        // Removing bytes 8 to 10 pulls the cursor from 9 back to 8 and drops the numbered position
        // inside that range.
        buffer->removeText(access.slot(), 8, 3);
    }
    EXPECT_EQ(hex->getPosition(), 8);
    EXPECT_EQ(hex->numberedPos(1), -1);
    EXPECT_EQ(hex->lineCount(), 1);
}

TEST_F(HexViewTest, StatusTextIsThePosition)
{
    openHex("0123456789");
    hex->jumpToPosition(7);
    EXPECT_EQ(hex->statusText(), "         7");
}

TEST(ByteValuesTest, ReadsLittleEndianNumbers)
{
    struct Case {
        ByteValues values;
        std::string_view text;
    };
    // Bytes are read little-endian: 01 02 gives 0x0201 = 513, and 00 80 00 80 gives 0x80008000,
    // which is 2147516416 unsigned and -2147450880 signed.
    const Case cases[] = {
        {{{0xFF, 0xFF, 0xFF, 0xFF}}, "byte: 255   int16: -1   uint16: 65535   int32: -1   uint32: 4294967295"},
        {{{0x01, 0x02, 0x03, 0x04}}, "byte: 1   int16: 513   uint16: 513   int32: 67305985   uint32: 67305985"},
        {{{0x00, 0x80, 0x00, 0x80}},
         "byte: 0   int16: -32768   uint16: 32768   int32: -2147450880   uint32: 2147516416"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.values.text(), c.text);
}

}  // namespace
}  // namespace zav
