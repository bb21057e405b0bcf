#include "buffer/ByteScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace zav {
namespace {

// Texts of every length around the scans' strides (sixteen bytes, 255 rounds of
// them), at every alignment, against a plain count.
TEST(ByteScanTest, NewlinesAreCountedAtEveryLengthAndAlignment)
{
    std::mt19937 random(5);
    std::string text(9000, 'x');
    for (char& byte : text)
        byte = random() % 3 == 0 ? '\n' : static_cast<char>(random());
    for (const std::size_t length : {0, 1, 15, 16, 17, 255, 4079, 4080, 4081, 4096, 8161, 8977}) {
        for (std::size_t offset = 0; offset < 16; ++offset) {
            const std::string_view piece = std::string_view(text).substr(offset, length);
            EXPECT_EQ(countNewlineBytes(piece), static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n')))
                << length << " at " << offset;
        }
    }
    EXPECT_EQ(countNewlineBytes(std::string(70000, '\n')), 70000u);
}

// Whether the text holds a line longer than limit, the slow way.
bool hasLongLine(const std::string& text, std::size_t limit)
{
    std::size_t line = 0;
    for (const char byte : text) {
        if (++line > limit)
            return true;
        if (byte == '\n')
            line = 0;
    }
    return false;
}

// Lines up to and around the limit, cut into pieces anywhere.
TEST(ByteScanTest, LongLinesAreFoundHoweverTheTextIsCut)
{
    constexpr std::size_t kLimit = 50;
    std::mt19937 random(9);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int lines = static_cast<int>(random() % 6);
        for (int line = 0; line < lines; ++line) {
            text.append(kLimit - 3 + random() % 5, 'x');
            if (random() % 4 != 0)
                text += '\n';
        }
        LongLineFinder finder(kLimit);
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t length = std::min<std::size_t>(random() % 80, text.size() - at);
            finder.add(std::string_view(text).substr(at, length));
            at += length;
        }
        EXPECT_EQ(finder.found(), hasLongLine(text, kLimit)) << text.size() << " bytes in round " << round;
    }
}

}  // namespace
}  // namespace zav
