#pragma once

#include "buffer/Encoding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zav {

// Turns UTF-8 or UTF-16 text into editor bytes (Windows-1252), one piece after
// another: a file chunk by chunk, a buffer block by block. A character whose
// encoded bytes straddle two pieces comes out whole, because the converter keeps
// the unfinished bytes until the next piece; finish() ends the text.
//
// What cannot become a byte is replaced by '?' and counted: characters
// Windows-1252 lacks, malformed UTF-8 (each maximal ill-formed subsequence),
// lone UTF-16 surrogates, a sequence cut off by the end of the text, an odd
// last byte of UTF-16. A letter followed by a combining accent becomes the
// accented letter when Windows-1252 has it ("e" U+0301 -> "é"), so the last
// letter of a piece is also held back until the next piece shows whether an
// accent follows.
//
// One converter per text; converters share nothing, so any number may work at
// the same time on different threads.
class AnsiConverter {
public:
    // encoding is Encoding::kUtf8 or Encoding::kUtf16; any other code passes the
    // bytes through unchanged.
    explicit AnsiConverter(int encoding, ByteOrder order = ByteOrder::littleEndian);

    // Appends the editor bytes of the piece's complete characters to out. The
    // output is never longer than the input plus the held-back letter.
    void toAnsi(std::string_view piece, std::string& out);
    // Appends whatever is still held back (an unfinished sequence counts as one
    // replaced character). The converter may then start a new text.
    void finish(std::string& out);

    // Characters replaced by '?' so far.
    std::size_t replaced() const { return replaced_; }

private:
    void utf8ToAnsi(std::string_view piece, std::string& out);
    void utf16ToAnsi(std::string_view piece, std::string& out);
    void takeUnit(char16_t unit, std::string& out);
    // Emits one decoded code point (a replacement for kInvalid).
    void emit(char32_t codePoint, std::string& out);
    void flushLetter(std::string& out);
    void replace(std::string& out);

    const int encoding_;
    const ByteOrder order_;
    std::size_t replaced_ = 0;

    // UTF-8: the code point gathered so far, the continuation bytes still
    // needed and the range the next one must lie in.
    char32_t partial_ = 0;
    int needed_ = 0;
    unsigned char lowest_ = 0x80;
    unsigned char highest_ = 0xBF;

    // UTF-16: an odd byte waiting for its partner, a high surrogate waiting for
    // its low one.
    int oddByte_ = -1;
    char16_t highSurrogate_ = 0;

    // The last letter, not yet written, in case an accent follows.
    char32_t letter_ = 0;
};

// Converts a whole text (UTF-8 or UTF-16LE) to editor bytes; replaced, when
// given, receives the number of characters that became '?'.
std::string toAnsi(std::string_view text, int encoding, std::size_t* replaced = nullptr);

}  // namespace zav
