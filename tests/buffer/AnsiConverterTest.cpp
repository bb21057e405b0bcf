/*
 * Checks how text moves between the editor's single-byte code page and UTF-8 or UTF-16. A
 * byte-order mark is recognised and removed only at the very start. All 256 editor bytes survive a
 * trip out and back. Characters with no editor byte become '?' and are counted. AnsiConverter, fed
 * in pieces through toAnsi and closed with finish, gives the same text and count as the free
 * toAnsi wherever the input is cut.
 */
#include "buffer/AnsiConverter.h"
#include "buffer/Encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zav {
namespace {

using namespace std::string_literals;

TEST(EncodingTest, DetectsAndStripsMarksAtTheStartOnly)
{
    // One input with the encoding, remaining text and byte order its mark should give; input
    // without a mark reports kAnsi, keeps every byte and reads as little-endian.
    struct Case {
        std::string bytes;
        int encoding;
        std::string stripped;
        ByteOrder order;
    };
    // Part of a mark, such as two of the three UTF-8 mark bytes or one of the two UTF-16 ones,
    // counts as no mark and stays in the text.
    const Case cases[] = {
        {"", Encoding::kAnsi, "", ByteOrder::littleEndian},
        {"\xEF\xBB", Encoding::kAnsi, "\xEF\xBB", ByteOrder::littleEndian},
        {"\xEF\xBB\xBF", Encoding::kUtf8, "", ByteOrder::littleEndian},
        {"\xEF\xBB\xBFint", Encoding::kUtf8, "int", ByteOrder::littleEndian},
        {"\xFF", Encoding::kAnsi, "\xFF", ByteOrder::littleEndian},
        {"\xFF\xFE", Encoding::kUtf16, "", ByteOrder::littleEndian},
        {"\xFF\xFEi\0"s, Encoding::kUtf16, "i\0"s, ByteOrder::littleEndian},
        {"\xFE\xFF\0i"s, Encoding::kUtf16, "\0i"s, ByteOrder::bigEndian},
        {"x\xEF\xBB\xBF", Encoding::kAnsi, "x\xEF\xBB\xBF", ByteOrder::littleEndian},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(detectMark(c.bytes), c.encoding);
        EXPECT_EQ(stripMark(c.bytes), c.stripped);
        EXPECT_EQ(markByteOrder(c.bytes), c.order);
    }
}

TEST(EncodingTest, EveryEditorByteSurvivesBothEncodings)
{
    // Every byte value 0 to 255 in order, so the round trip also covers control bytes and the
    // bytes the code page leaves undefined.
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    for (const int encoding : {Encoding::kUtf8, Encoding::kUtf16}) {
        std::string encoded;
        fromAnsi(all, encoding, encoded);
        // Starting the count at 99 proves that toAnsi writes zero rather than leaving the variable
        // alone.
        std::size_t replaced = 99;
        EXPECT_EQ(toAnsi(encoded, encoding, &replaced), all) << encoding;
        EXPECT_EQ(replaced, 0u);
    }

    std::string out;
    fromAnsi("a\x80\xE9\x81", Encoding::kUtf8, out);
    EXPECT_EQ(out, "a\xE2\x82\xAC\xC3\xA9\xC2\x81");
    // Cleared before each call, so each expectation sees only that call's output.
    out.clear();
    fromAnsi("a\x80", Encoding::kUtf16, out);
    // UTF-16 comes out little-endian and without a mark: "a" becomes the two bytes 'a', 0.
    EXPECT_EQ(out, "a\0\xAC\x20"s);
    out.clear();
    // kAnsi leaves the bytes as they are.
    fromAnsi("a\x80", Encoding::kAnsi, out);
    EXPECT_EQ(out, "a\x80");
}

// Input bytes, the editor bytes expected and how many characters became '?'.
struct ConversionCase {
    std::string input;
    std::string expected;
    std::size_t replaced;
};

TEST(AnsiConverterTest, Utf8BecomesEditorBytesAndWhatCannotIsCounted)
{
    // In a malformed sequence each byte gives its own '?', so an overlong two-byte form counts 2;
    // a sequence cut short by the end or by another character gives one. A base letter followed by
    // a combining accent merges only when the code page has the composed letter; otherwise the
    // accent alone becomes '?'.
    const ConversionCase cases[] = {
        {"h\xC3\xA9llo", "h\xE9llo", 0},
        {"\xE2\x82\xAC 5", "\x80 5", 0},
        {"\0"s, "\0"s, 0},
        {"\xC2\x81", "\x81", 0},                 // a byte Windows-1252 leaves undefined
        {"\xC2\x80", "?", 1},                    // U+0080 has no byte (0x80 is the euro sign)
        {"\xF0\x9F\x98\x80!", "?!", 1},          // outside the code page
        {"\xE6\x97\xA5\xE6\x9C\xAC", "??", 2},
        {"\xC0\xAF", "??", 2},                   // overlong
        {"\xE0\x80\xAF", "???", 3},              // overlong, three bytes
        {"\xED\xA0\x80", "???", 3},              // an encoded surrogate
        {"\xF4\x90\x80\x80", "????", 4},         // past U+10FFFF
        {"a\xE2\x82", "a?", 1},                  // cut off by the end of the text
        {"\xE2\x82" "a", "?a", 1},               // broken off by another character
        {"\x80", "?", 1},
        {"\xFF\xFE", "??", 2},
        // A letter and a combining accent become the accented letter.
        {"e\xCC\x81t\xC3\xA9", "\xE9t\xE9", 0},
        {"Y\xCC\x88S\xCC\x8Cz\xCC\x8C", "\x9F\x8A\x9E", 0},
        {"b\xCC\x81", "b?", 1},                  // no such letter in the code page
        {"e\xCC\x81\xCC\x81", "\xE9?", 1},
        {"\xCC\x81", "?", 1},
        {"1\xCC\x81", "1?", 1},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        std::size_t replaced = 99;
        EXPECT_EQ(toAnsi(c.input, Encoding::kUtf8, &replaced), c.expected);
        EXPECT_EQ(replaced, c.replaced);
    }
}

TEST(AnsiConverterTest, Utf16BecomesEditorBytesAndWhatCannotIsCounted)
{
    // Little-endian units without a mark: each lone surrogate and an odd last byte give one '?',
    // and a letter followed by a combining unit composes as it does in UTF-8.
    const ConversionCase cases[] = {
        {"a\0\xE9\0"s, "a\xE9", 0},
        {"\xAC\x20"s, "\x80", 0},
        {"\x3D\xD8\x00\xDE" "b\0"s, "?b", 1},    // a surrogate pair outside the code page
        {"\x3D\xD8" "a\0"s, "?a", 1},            // a lone high surrogate
        {"\x00\xDE"s, "?", 1},                   // a lone low surrogate
        {"a\0\x3D\xD8"s, "a?", 1},               // a high surrogate at the end
        {"a\0b"s, "a?", 1},                      // an odd last byte
        {"e\0\x01\x03"s, "\xE9", 0},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        std::size_t replaced = 99;
        EXPECT_EQ(toAnsi(c.input, Encoding::kUtf16, &replaced), c.expected);
        EXPECT_EQ(replaced, c.replaced);
    }

    // The byte order is given to the converter directly; these are the little-endian units of the
    // table with each pair swapped.
    AnsiConverter bigEndian(Encoding::kUtf16, ByteOrder::bigEndian);
    std::string out;
    bigEndian.toAnsi("\0a\x20\xAC\xD8\x3D\xDE\x00"s, out);
    // finish is called before reading the result, so anything held back while waiting for more
    // input is written out.
    bigEndian.finish(out);
    EXPECT_EQ(out, "a\x80?");
    EXPECT_EQ(bigEndian.replaced(), 1u);
}

// Whatever the cut between pieces, the result is that of the whole text: every
// multi-byte character, pair and letter with accent straddles a cut somewhere.
TEST(AnsiConverterTest, PiecesGiveTheSameResultWhereverTheTextIsCut)
{
    // Mixes the earlier cases: two-, three- and four-byte characters, a letter with an accent and
    // a sequence cut off by "b".
    const std::string utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "e\xCC\x81\xE2\x82" "b\xC3\xA9";
    // Holds a surrogate pair, a letter with a combining unit, a lone high surrogate and an odd
    // last byte 'c'.
    const std::string utf16 = "a\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE" "e\0\x01\x03\x3D\xD8" "b\0c"s;
    std::string utf16BigEndian;
    // Swaps the two bytes of each unit; the odd trailing 'c' belongs to no pair and is added alone
    // on the next line.
    for (std::size_t i = 0; i + 1 < utf16.size(); i += 2)
        utf16BigEndian += std::string{utf16[i + 1], utf16[i]};
    utf16BigEndian += 'c';

    struct Text {
        const std::string& bytes;
        int encoding;
        ByteOrder order;
    };
    for (const Text& text : {Text{utf8, Encoding::kUtf8, ByteOrder::littleEndian},
                             Text{utf16, Encoding::kUtf16, ByteOrder::littleEndian},
                             Text{utf16BigEndian, Encoding::kUtf16, ByteOrder::bigEndian}}) {
        // One call over the whole text gives the reference result and count.
        AnsiConverter whole(text.encoding, text.order);
        std::string expected;
        whole.toAnsi(text.bytes, expected);
        whole.finish(expected);

        // cut runs from 0 to the size inclusive, so an empty first piece and an empty second piece
        // are both tried.
        for (std::size_t cut = 0; cut <= text.bytes.size(); ++cut) {
            AnsiConverter converter(text.encoding, text.order);
            std::string out;
            converter.toAnsi(std::string_view(text.bytes).substr(0, cut), out);
            converter.toAnsi(std::string_view(text.bytes).substr(cut), out);
            converter.finish(out);
            EXPECT_EQ(out, expected) << text.encoding << " cut at " << cut;
            EXPECT_EQ(converter.replaced(), whole.replaced());
        }
        // One byte per call is the finest split: every multi-byte character is built across calls.
        AnsiConverter byteByByte(text.encoding, text.order);
        std::string out;
        for (const char byte : text.bytes)
            byteByByte.toAnsi(std::string_view(&byte, 1), out);
        byteByByte.finish(out);
        EXPECT_EQ(out, expected) << text.encoding;
        EXPECT_EQ(byteByByte.replaced(), whole.replaced());
    }
}

}  // namespace
}  // namespace zav
