#pragma once

#include <cstddef>
#include <string_view>

namespace zav {

// Scans over text that loading and editing run on every byte, written to keep
// pace with reading a file from memory.

// The number of '\n' bytes in the text.
std::size_t countNewlineBytes(std::string_view text);

// Finds lines longer than a limit in a text that arrives in pieces. A line
// counts up to and including its '\n'; an unterminated last line counts too.
// Looks at little more than one byte per limit bytes of a text of short lines.
class LongLineFinder {
public:
    explicit LongLineFinder(std::size_t limit) : limit_(limit) {}

    void add(std::string_view piece);
    bool found() const { return found_; }

private:
    const std::size_t limit_;
    std::size_t lineLength_ = 0;  // bytes of the current line before the piece
    bool found_ = false;
};

}  // namespace zav
