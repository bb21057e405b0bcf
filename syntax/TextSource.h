#pragma once

#include "buffer/Position.h"

#include <string_view>

namespace zav {

// The text the region scan reads: a buffer under a read slot, or a string in tests
// and benchmarks. It hands out contiguous pieces so that the scan can read byte
// after byte without a call per byte (TextCursor).
class TextSource {
public:
    virtual ~TextSource() = default;

    virtual Position size() const = 0;
    // The bytes from `from` (0 <= from < size()) onwards, at least one; valid until
    // the next call.
    virtual std::string_view chunk(Position from) = 0;
};

// A text held in memory by the caller.
class StringTextSource : public TextSource {
public:
    explicit StringTextSource(std::string_view text) : text_(text) {}

    Position size() const override { return static_cast<Position>(text_.size()); }
    std::string_view chunk(Position from) override { return text_.substr(static_cast<std::size_t>(from)); }

private:
    std::string_view text_;
};

}  // namespace zav
