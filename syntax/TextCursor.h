#pragma once

#include "syntax/TextSource.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zav {

// Reads a TextSource byte by byte through the piece it holds, asking the source
// for another piece only when a read leaves the current one.
class TextCursor {
public:
    explicit TextCursor(TextSource& source) : source_(source), size_(source.size()) {}

    Position size() const { return size_; }

    // The byte at p; requires 0 <= p < size().
    char at(Position p)
    {
        const auto offset = static_cast<std::uint32_t>(p - start_);
        if (offset < piece_.size())
            return piece_[offset];
        load(p);
        return piece_[0];
    }

    // Whether text stands at p in full (byte for byte, inside the text).
    bool matches(Position p, std::string_view text)
    {
        if (static_cast<std::int64_t>(p) + static_cast<std::int64_t>(text.size()) > size_)
            return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (at(p + static_cast<Position>(i)) != text[i])
                return false;
        }
        return true;
    }

    // The first '\n' at or after from, or size() when there is none.
    Position findNewline(Position from)
    {
        while (from < size_) {
            at(from);
            const std::string_view rest = piece_.substr(static_cast<std::size_t>(from - start_));
            if (const void* found = std::memchr(rest.data(), '\n', rest.size()))
                return from + static_cast<Position>(static_cast<const char*>(found) - rest.data());
            from += static_cast<Position>(rest.size());
        }
        return size_;
    }

    // The first position at or after from and below limit (at most size())
    // whose byte is marked in stops, or limit when there is none.
    Position findAny(Position from, const std::array<bool, 256>& stops, Position limit)
    {
        limit = std::min(limit, size_);
        while (from < limit) {
            at(from);
            const auto offset = static_cast<std::size_t>(from - start_);
            const auto count = std::min(piece_.size(), static_cast<std::size_t>(limit - start_));
            for (std::size_t i = offset; i < count; ++i) {
                if (stops[static_cast<unsigned char>(piece_[i])])
                    return start_ + static_cast<Position>(i);
            }
            from = start_ + static_cast<Position>(count);
        }
        return limit;
    }
    Position findAny(Position from, const std::array<bool, 256>& stops) { return findAny(from, stops, size_); }

    // The start of the line that holds p: the position after the last '\n' before
    // p, or 0.
    Position lineStart(Position p)
    {
        constexpr Position kStep = 4096;
        for (Position end = p; end > 0;) {
            const Position from = end > kStep ? end - kStep : 0;
            Position lastNewline = -1;
            for (Position q = from; q < end;) {
                at(q);
                const auto offset = static_cast<std::size_t>(q - start_);
                const std::size_t count = std::min(piece_.size() - offset, static_cast<std::size_t>(end - q));
                for (std::size_t i = count; i-- > 0;) {
                    if (piece_[offset + i] == '\n') {
                        lastNewline = q + static_cast<Position>(i);
                        break;
                    }
                }
                q += static_cast<Position>(count);
            }
            if (lastNewline >= 0)
                return lastNewline + 1;
            end = from;
        }
        return 0;
    }

private:
    void load(Position p)
    {
        piece_ = source_.chunk(p);
        start_ = p;
    }

    TextSource& source_;
    const Position size_;
    std::string_view piece_;
    Position start_ = 0;
};

}  // namespace zav
