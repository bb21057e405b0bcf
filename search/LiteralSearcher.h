#pragma once

#include "buffer/Position.h"

#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <string_view>

namespace zav {

class TextBuffer;

// Finds a literal text forwards or backwards with the Boyer-Moore bad-character
// rule, optionally ignoring case (both sides compared in upper case, accented
// letters of the editor's byte encoding included) and requiring whole words: the
// bytes around a match must be delimitors or lie outside the text.
class LiteralSearcher {
public:
    struct Options {
        bool ignoreCase = false;
        bool wholeWords = false;
        std::string delimitors;
    };

    LiteralSearcher(std::string_view text, Options options);

    Position length() const { return static_cast<Position>(text_.size()); }

    // The start of the first match that lies within [from, to); nothing when
    // there is none (always for an empty text).
    std::optional<Position> forward(std::string_view text, Position from, Position to) const;
    std::optional<Position> forward(TextBuffer& buffer, int slot, Position from, Position to) const;
    // The start of the last match that lies within [from, to).
    std::optional<Position> backward(std::string_view text, Position from, Position to) const;
    std::optional<Position> backward(TextBuffer& buffer, int slot, Position from, Position to) const;

private:
    template <typename Bytes>
    std::optional<Position> searchForward(const Bytes& bytes, Position from, Position to) const;
    template <typename Bytes>
    std::optional<Position> searchBackward(const Bytes& bytes, Position from, Position to) const;
    template <typename Bytes>
    bool standsAlone(const Bytes& bytes, Position start) const;

    std::string text_;  // in upper case when case is ignored
    bool wholeWords_;
    std::bitset<256> delimitors_;
    // Each byte as it is compared: itself, or its upper-case form.
    std::array<unsigned char, 256> fold_;
    // One more than each byte's last index in the text, and its first index; -1
    // for bytes not in the text.
    std::array<Position, 256> lastIndexPlusOne_;
    std::array<Position, 256> firstIndex_;
    // The forward shift on a mismatch at the window's last byte.
    std::array<Position, 256> lastByteShift_;
};

}  // namespace zav
