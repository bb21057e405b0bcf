#pragma once

// The text the view benchmarks work on: 100 MB of C-like lines in a buffer.
#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"

#include <memory>
#include <random>
#include <string>

namespace zav::bench {

inline constexpr std::size_t kLines = 2'500'000;
inline constexpr std::size_t kLineLength = 40;  // with its '\n': 100 MB

// C-like lines of 39 bytes and a LF, a CR LF every seventh line.
inline std::unique_ptr<TextBuffer> bigBuffer()
{
    std::string text;
    text.reserve(kLines * kLineLength);
    std::mt19937 random(42);
    for (std::size_t line = 0; line < kLines; ++line) {
        const std::size_t indent = random() % 12;
        std::string row(indent, ' ');
        row += "value_" + std::to_string(line) + " = compute(x, y);";
        row.resize(kLineLength - 1, ' ');
        if (line % 7 == 0)
            row.back() = '\r';
        text += row;
        text += '\n';
    }
    auto buffer = std::make_unique<TextBuffer>("*bench*");
    WriteAccess access(*buffer);
    buffer->insertText(access.slot(), 0, text, kSilentEdit);
    return buffer;
}

}  // namespace zav::bench
