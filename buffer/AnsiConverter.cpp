/*
 * Converts text in UTF-8 or UTF-16 to Windows-1252 bytes, one piece at a time, keeping the
 * decoder's state between pieces, so a sequence may be split across two pieces. toAnsi picks the
 * decoder by encoding and copies any other encoding unchanged. Each decoded code point goes
 * through emit, which holds back an ASCII letter for one step so that a combining accent right
 * after it can merge into one precomposed character. Malformed input and code points that
 * Windows-1252 lacks become '?' and are counted. finish must follow the last piece: it reports an
 * unfinished sequence, releases a held letter and resets the decoder.
 */
#include "buffer/AnsiConverter.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <array>

namespace zav {

namespace {

// Stands for a malformed sequence among the decoded code points.
constexpr char32_t kInvalid = 0xFFFFFFFF;
constexpr char kReplacement = '?';

// A letter and a combining accent that Windows-1252 holds as one character.
struct Composition {
    // Always an ASCII letter, since emit only holds back letters that pass isLetter.
    char letter;
    char16_t accent;
    char16_t composed;
};

// The combining accents from the U+0300 block that the table pairs with letters.
constexpr char16_t kGrave = 0x0300, kAcute = 0x0301, kCircumflex = 0x0302, kTilde = 0x0303,
                   kDiaeresis = 0x0308, kRing = 0x030A, kCaron = 0x030C, kCedilla = 0x0327;

// The count in the type must match the entries; with fewer initializers, the rest would be zero
// entries that match no letter.
constexpr std::array<Composition, 58> kCompositions = {{
    {'A', kGrave, 0xC0},     {'A', kAcute, 0xC1},     {'A', kCircumflex, 0xC2}, {'A', kTilde, 0xC3},
    {'A', kDiaeresis, 0xC4}, {'A', kRing, 0xC5},      {'C', kCedilla, 0xC7},    {'E', kGrave, 0xC8},
    {'E', kAcute, 0xC9},     {'E', kCircumflex, 0xCA}, {'E', kDiaeresis, 0xCB}, {'I', kGrave, 0xCC},
    {'I', kAcute, 0xCD},     {'I', kCircumflex, 0xCE}, {'I', kDiaeresis, 0xCF}, {'N', kTilde, 0xD1},
    {'O', kGrave, 0xD2},     {'O', kAcute, 0xD3},     {'O', kCircumflex, 0xD4}, {'O', kTilde, 0xD5},
    {'O', kDiaeresis, 0xD6}, {'U', kGrave, 0xD9},     {'U', kAcute, 0xDA},      {'U', kCircumflex, 0xDB},
    {'U', kDiaeresis, 0xDC}, {'Y', kAcute, 0xDD},     {'S', kCaron, 0x160},     {'Z', kCaron, 0x17D},
    {'Y', kDiaeresis, 0x178},
    {'a', kGrave, 0xE0},     {'a', kAcute, 0xE1},     {'a', kCircumflex, 0xE2}, {'a', kTilde, 0xE3},
    {'a', kDiaeresis, 0xE4}, {'a', kRing, 0xE5},      {'c', kCedilla, 0xE7},    {'e', kGrave, 0xE8},
    {'e', kAcute, 0xE9},     {'e', kCircumflex, 0xEA}, {'e', kDiaeresis, 0xEB}, {'i', kGrave, 0xEC},
    {'i', kAcute, 0xED},     {'i', kCircumflex, 0xEE}, {'i', kDiaeresis, 0xEF}, {'n', kTilde, 0xF1},
    {'o', kGrave, 0xF2},     {'o', kAcute, 0xF3},     {'o', kCircumflex, 0xF4}, {'o', kTilde, 0xF5},
    {'o', kDiaeresis, 0xF6}, {'u', kGrave, 0xF9},     {'u', kAcute, 0xFA},      {'u', kCircumflex, 0xFB},
    {'u', kDiaeresis, 0xFC}, {'y', kAcute, 0xFD},     {'s', kCaron, 0x161},     {'z', kCaron, 0x17E},
    {'y', kDiaeresis, 0xFF},
}};

// The accented letter, or 0 when Windows-1252 has none for the pair.
char32_t compose(char32_t letter, char32_t accent)
{
    // A linear search over 58 entries; it runs only while a letter is held back.
    const auto found = std::find_if(kCompositions.begin(), kCompositions.end(), [&](const Composition& entry) {
        return static_cast<char32_t>(entry.letter) == letter && entry.accent == accent;
    });
    return found == kCompositions.end() ? 0 : found->composed;
}

// Only ASCII letters are held back, because only they begin a table entry.
bool isLetter(char32_t code)
{
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

bool isHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A predicate for std::find_if_not in utf8ToAnsi.
bool isAscii(char byte)
{
    return static_cast<unsigned char>(byte) < 0x80;
}

}  // namespace

AnsiConverter::AnsiConverter(int encoding, ByteOrder order) : encoding_(encoding), order_(order) {}

void AnsiConverter::toAnsi(std::string_view piece, std::string& out)
{
    switch (encoding_) {
    case Encoding::kUtf8:
        utf8ToAnsi(piece, out);
        break;
    case Encoding::kUtf16:
        utf16ToAnsi(piece, out);
        break;
    default:
        out.append(piece);
        break;
    }
}

void AnsiConverter::finish(std::string& out)
{
    // A UTF-8 sequence still waiting for bytes, or a high surrogate with no low one, gives one
    // '?'; an odd UTF-16 byte left over gives another, so finish adds at most two.
    if (needed_ > 0 || highSurrogate_ != 0)
        emit(kInvalid, out);
    if (oddByte_ >= 0)
        emit(kInvalid, out);
    // This is still needed when nothing was invalid, because emit would otherwise keep the last
    // letter.
    flushLetter(out);
    // This leaves the converter ready for a new text; replaced_ is not reset, so its count covers
    // every piece since construction.
    needed_ = 0;
    lowest_ = 0x80;
    highest_ = 0xBF;
    oddByte_ = -1;
    highSurrogate_ = 0;
}

void AnsiConverter::utf8ToAnsi(std::string_view piece, std::string& out)
{
    std::size_t at = 0;
    while (at < piece.size()) {
        const auto byte = static_cast<unsigned char>(piece[at]);
        if (needed_ == 0) {
            if (byte < 0x80) {
                // A run of ASCII goes out at once; its last byte may be a letter
                // that an accent in the next piece belongs to.
                const std::size_t end =
                    static_cast<std::size_t>(std::find_if_not(piece.begin() + at, piece.end(), isAscii) - piece.begin());
                flushLetter(out);
                // All of the run but its last byte goes out directly, because inside a run an
                // accent cannot follow. end > at holds, since the byte at at is ASCII.
                out.append(piece.substr(at, end - at - 1));
                // For example, "cafe" followed by a piece that begins with CC 81 (U+0301): the 'e'
                // is held, and emit then writes the composed é in its place.
                emit(static_cast<unsigned char>(piece[end - 1]), out);
                at = end;
                continue;
            }
            // The first byte fixes the length and the range of the second byte,
            // which rules out overlong forms, surrogates and code points past
            // U+10FFFF.
            lowest_ = 0x80;
            highest_ = 0xBF;
            // C0 and C1 are left out here, because they could only begin overlong forms of ASCII.
            if (byte >= 0xC2 && byte <= 0xDF) {
                needed_ = 1;
                partial_ = byte & 0x1F;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                needed_ = 2;
                partial_ = byte & 0x0F;
                // For example, E0 80 80 would be an overlong form of U+0000, and ED A0 80 would be
                // the surrogate U+D800; the narrowed ranges reject both.
                lowest_ = byte == 0xE0 ? 0xA0 : 0x80;
                highest_ = byte == 0xED ? 0x9F : 0xBF;
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                needed_ = 3;
                partial_ = byte & 0x07;
                lowest_ = byte == 0xF0 ? 0x90 : 0x80;
                // With F4, a second byte up to 8F keeps the code point at or below U+10FFFF.
                highest_ = byte == 0xF4 ? 0x8F : 0xBF;
            } else {
                // The bytes 80 to C1 and F5 to FF cannot begin a sequence.
                emit(kInvalid, out);
            }
            ++at;
            continue;
        }
        // However many bytes the broken sequence had read, it yields a single '?'.
        if (byte < lowest_ || byte > highest_) {
            // The sequence breaks off: it is replaced, and this byte starts anew.
            needed_ = 0;
            emit(kInvalid, out);
            continue;
        }
        // Adds six bits for each continuation byte; for C3 A9, partial_ goes from 3 to (3 << 6) |
        // 0x29 = 0xE9.
        partial_ = (partial_ << 6) | (byte & 0x3F);
        // Only the first continuation byte has a narrowed range; the rest allow 80 to BF.
        lowest_ = 0x80;
        highest_ = 0xBF;
        if (--needed_ == 0)
            emit(partial_, out);
        ++at;
    }
}

void AnsiConverter::utf16ToAnsi(std::string_view piece, std::string& out)
{
    const auto unitOf = [this](unsigned char first, unsigned char second) {
        return static_cast<char16_t>(order_ == ByteOrder::littleEndian ? first | (second << 8)
                                                                        : (first << 8) | second);
    };
    std::size_t at = 0;
    // A byte left over from the previous piece pairs with this piece's first byte.
    if (oddByte_ >= 0 && !piece.empty()) {
        takeUnit(unitOf(static_cast<unsigned char>(oddByte_), static_cast<unsigned char>(piece[0])), out);
        oddByte_ = -1;
        at = 1;
    }
    for (; at + 1 < piece.size(); at += 2)
        takeUnit(unitOf(static_cast<unsigned char>(piece[at]), static_cast<unsigned char>(piece[at + 1])), out);
    // A trailing odd byte is kept for the next piece, or reported by finish.
    if (at < piece.size())
        oddByte_ = static_cast<unsigned char>(piece[at]);
}

void AnsiConverter::takeUnit(char16_t unit, std::string& out)
{
    if (highSurrogate_ != 0) {
        const char16_t high = highSurrogate_;
        highSurrogate_ = 0;
        if (isLowSurrogate(unit)) {
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; Windows-1252
            // has no byte for it, so it becomes '?'.
            emit(0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00), out);
            return;
        }
        // A high surrogate without a low one costs one '?', and the current unit is then handled
        // on its own.
        emit(kInvalid, out);
    }
    if (isHighSurrogate(unit))
        highSurrogate_ = unit;
    else
        emit(isLowSurrogate(unit) ? kInvalid : unit, out);
}

void AnsiConverter::emit(char32_t codePoint, std::string& out)
{
    if (letter_ != 0) {
        // The held letter and this code point form a table pair, so the composed character
        // replaces both.
        if (const char32_t composed = compose(letter_, codePoint)) {
            letter_ = 0;
            // The dereference requires that every composed value in the table has a Windows-1252
            // byte.
            out.push_back(static_cast<char>(*platform::unicodeToCp1252(composed)));
            return;
        }
        flushLetter(out);
    }
    // The new letter is held in place of the one just flushed.
    if (isLetter(codePoint)) {
        letter_ = codePoint;
        return;
    }
    // kInvalid is never looked up, so a malformed sequence always becomes '?'.
    const auto byte = codePoint == kInvalid ? std::nullopt : platform::unicodeToCp1252(codePoint);
    if (byte)
        out.push_back(static_cast<char>(*byte));
    else
        replace(out);
}

void AnsiConverter::flushLetter(std::string& out)
{
    if (letter_ != 0) {
        out.push_back(static_cast<char>(letter_));
        letter_ = 0;
    }
}

void AnsiConverter::replace(std::string& out)
{
    out.push_back(kReplacement);
    ++replaced_;
}

// Converts a whole text in one piece; replaced may be null, in which case the count is dropped.
std::string toAnsi(std::string_view text, int encoding, std::size_t* replaced)
{
    AnsiConverter converter(encoding);
    std::string out;
    out.reserve(text.size());
    converter.toAnsi(text, out);
    converter.finish(out);
    if (replaced)
        *replaced = converter.replaced();
    return out;
}

}  // namespace zav
