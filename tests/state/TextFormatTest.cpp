/*
 * Tests formatText, which formats a printf-style text with a list of int and string TextArgument
 * values. The first case list checks printf results for fitting arguments; the second checks that
 * mismatched, missing or unsupported conversions are shown without reading past the arguments.
 */
#include "state/TextFormat.h"

#include <gtest/gtest.h>

namespace zav {
namespace {

struct FormatCase {
    const char* format;
    std::initializer_list<TextArgument> arguments;
    const char* expected;
};

TEST(TextFormatTest, FormatsLikePrintfForFittingArguments)
{
    // With -1, %u and %x show the 32-bit unsigned value, and the h and l modifiers are accepted.
    const FormatCase cases[] = {
        {"%d not found", {7}, "7 not found"},
        {"%s (%d, %d) : %s", {"a.c", 3, 14, "int x;"}, "a.c (3, 14) : int x;"},
        {"Loading %d%%", {50}, "Loading 50%"},
        {"%c", {65}, "A"},
        {"[%5d|%-5d|%05d|%+d]", {1, 2, 3, 4}, "[    1|2    |00003|+4]"},
        {"%x %X %o %#x", {255, 255, 8, 16}, "ff FF 10 0x10"},
        {"%u %x", {-1, -1}, "4294967295 ffffffff"},
        {"%8.8x  ", {0x1234}, "00001234  "},
        {"byte: %u   int16: %hd   int32: %ld", {255, -1, -2}, "byte: 255   int16: -1   int32: -2"},
        {"[%.2s|%4s|%-4s]", {"abc", "ab", "ab"}, "[ab|  ab|ab  ]"},
        {"%%d", {5}, "%d"},
        {"no conversions", {1, "left over"}, "no conversions"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(formatText(c.format, c.arguments), c.expected) << c.format;
}

// The texts come from a file users may edit: conversions that do not fit their
// arguments must neither crash nor read what was not passed.
TEST(TextFormatTest, ShowsMismatchedOrMissingArgumentsSafely)
{
    // A string for %d or an int for %s is shown as its own value; a conversion without an
    // argument, an unsupported one or one with a width of 99999 is copied as text.
    const FormatCase cases[] = {
        {"%d", {"text"}, "text"},
        {"%s", {42}, "42"},
        {"%5s|", {-3}, "   -3|"},
        {"%c", {"xyz"}, "x"},
        {"%s and %d", {"one"}, "one and %d"},
        {"%s %n %p %q %", {"a"}, "a %n %p %q %"},
        {"%99999d|%.99999s", {1, "a"}, "%99999d|%.99999s"},
        {"%#d", {5}, "5"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(formatText(c.format, c.arguments), c.expected) << c.format;
    const std::string wide = formatText("%9999d", {1});
    ASSERT_EQ(wide.size(), 9999u);
    EXPECT_EQ(wide.back(), '1');
    // Percent signs inside a string argument are copied, not read as conversions.
    EXPECT_EQ(formatText("%d", {"%s%s%n"}), "%s%s%n");
}

}  // namespace
}  // namespace zav
