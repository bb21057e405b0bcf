/*
 * Builds a folded copy of one literal text and three byte tables once, then scans either a string
 * or a text buffer with the same templated loops, which reach the bytes only through size() and
 * at(). The forward loop first tests the window's last byte with lastByteShift_, and only on a hit
 * compares the rest right to left. The backward loop compares left to right and steps back by
 * firstIndex_. In both, a match that fails the whole-word test counts as a mismatch that moves the
 * window by one, and every byte read passes through fold_ before it meets the folded text.
 */
#include "search/LiteralSearcher.h"

#include "buffer/BufferReader.h"
#include "buffer/TextBuffer.h"
#include "commands/TextCommands.h"

#include <algorithm>

namespace zav {

namespace {

// The two ways of reading the bytes searched: a string, or a buffer through a
// slot the calling thread holds.
struct StringBytes {
    std::string_view text;
    Position size() const { return static_cast<Position>(text.size()); }
    unsigned char at(Position p) const { return static_cast<unsigned char>(text[static_cast<std::size_t>(p)]); }
};

// mutable lets the const at() read through the reader.
struct BufferBytes {
    mutable BufferReader reader;
    Position size() const { return reader.size(); }
    unsigned char at(Position p) const { return reader.at(p); }
};

}  // namespace

LiteralSearcher::LiteralSearcher(std::string_view text, Options options) : wholeWords_(options.wholeWords)
{
    for (unsigned byte = 0; byte < 256; ++byte)
        fold_[byte] = options.ignoreCase ? toUpperCharacter(static_cast<unsigned char>(byte)) : static_cast<unsigned char>(byte);
    for (const char c : text)
        text_ += static_cast<char>(fold_[static_cast<unsigned char>(c)]);
    for (const char c : options.delimitors)
        delimitors_.set(static_cast<unsigned char>(c));
    lastIndexPlusOne_.fill(-1);
    firstIndex_.fill(-1);
    // Walking down from the end leaves each byte's lowest index; the loop after it walks up and
    // leaves the highest.
    for (std::size_t i = text_.size(); i-- > 0;)
        firstIndex_[static_cast<unsigned char>(text_[i])] = static_cast<Position>(i);
    for (std::size_t i = 0; i < text_.size(); ++i)
        lastIndexPlusOne_[static_cast<unsigned char>(text_[i])] = static_cast<Position>(i + 1);
    const Position length = this->length();
    // With text "ABCA" the shift is 1 for 'C' (4 - 3), 2 for 'B' (4 - 2) and 4 for any byte not in
    // the text; 'A' would give 0, so the floor of 1 keeps the window moving.
    for (std::size_t byte = 0; byte < 256; ++byte) {
        const Position last = lastIndexPlusOne_[byte];
        lastByteShift_[byte] = std::max<Position>(last < 0 ? length : length - last, 1);
    }
}

std::optional<Position> LiteralSearcher::forward(std::string_view text, Position from, Position to) const
{
    return searchForward(StringBytes{text}, from, to);
}

std::optional<Position> LiteralSearcher::forward(TextBuffer& buffer, int slot, Position from, Position to) const
{
    return searchForward(BufferBytes{BufferReader(buffer, slot)}, from, to);
}

std::optional<Position> LiteralSearcher::backward(std::string_view text, Position from, Position to) const
{
    return searchBackward(StringBytes{text}, from, to);
}

std::optional<Position> LiteralSearcher::backward(TextBuffer& buffer, int slot, Position from, Position to) const
{
    return searchBackward(BufferBytes{BufferReader(buffer, slot)}, from, to);
}

template <typename Bytes>
bool LiteralSearcher::standsAlone(const Bytes& bytes, Position start) const
{
    // The neighbours are looked up in the whole text, so bytes outside [from, to) still decide,
    // and delimitors are tested on unfolded bytes.
    if (!wholeWords_)
        return true;
    const Position end = start + length();
    return (start == 0 || delimitors_.test(bytes.at(start - 1))) &&
           (end >= bytes.size() || delimitors_.test(bytes.at(end)));
}

// The window's last byte is compared first; a mismatch on byte c after i bytes
// matched moves the window so that c meets its last occurrence in the text.
template <typename Bytes>
std::optional<Position> LiteralSearcher::searchForward(const Bytes& bytes, Position from, Position to) const
{
    const Position length = this->length();
    from = std::max<Position>(from, 0);
    to = std::min(to, bytes.size());
    // The test from > to - length also rejects a text longer than the range.
    if (length == 0 || from > to - length)
        return std::nullopt;
    const auto* pattern = reinterpret_cast<const unsigned char*>(text_.data());
    const unsigned char lastByte = pattern[length - 1];
    for (Position windowEnd = from + length - 1; windowEnd < to;) {
        // Most windows end on a byte that is not the text's last: one load, one
        // table step.
        unsigned char c = fold_[bytes.at(windowEnd)];
        if (c != lastByte) {
            windowEnd += lastByteShift_[c];
            continue;
        }
        Position i = 1;
        while (i < length && (c = fold_[bytes.at(windowEnd - i)]) == pattern[length - 1 - i])
            ++i;
        if (i == length) {
            const Position start = windowEnd - length + 1;
            if (standsAlone(bytes, start))
                return start;
            // A match that is not a whole word moves the window by one, so an overlapping match
            // can still be found.
            ++windowEnd;
            continue;
        }
        // The mismatch was at text index length - 1 - i; aligning c's last occurrence there moves
        // the window by length - i - last, or by length - i when c is absent. With "ABCA" and 'B'
        // met at i = 2 this gives 0, floored to 1.
        const Position last = lastIndexPlusOne_[c];
        windowEnd += std::max<Position>(last < 0 ? length - i : length - last - i, 1);
    }
    return std::nullopt;
}

// The mirror image: the window's first byte is compared first, and a mismatch
// moves the window back so that c meets its first occurrence.
template <typename Bytes>
std::optional<Position> LiteralSearcher::searchBackward(const Bytes& bytes, Position from, Position to) const
{
    const Position length = this->length();
    from = std::max<Position>(from, 0);
    to = std::min(to, bytes.size());
    if (length == 0 || from > to - length)
        return std::nullopt;
    const auto* pattern = reinterpret_cast<const unsigned char*>(text_.data());
    for (Position windowStart = to - length; windowStart >= from;) {
        Position i = 0;
        unsigned char c = 0;
        while (i < length && (c = fold_[bytes.at(windowStart + i)]) == pattern[i])
            ++i;
        if (i == length) {
            if (standsAlone(bytes, windowStart))
                return windowStart;
            --windowStart;
            continue;
        }
        // Aligning c's first occurrence with the mismatch at index i moves the window back by
        // first - i, or by length - i when c is absent; an occurrence at or before i gives the
        // floor of 1.
        const Position first = firstIndex_[c];
        windowStart -= std::max<Position>(first < 0 ? length - i : first - i, 1);
    }
    return std::nullopt;
}

}  // namespace zav
