/*
 * Checks conversion between code-page bytes and Unicode code points: every byte round-trips,
 * chosen bytes land on fixed code points, and code points outside the page convert to a result
 * that tests false.
 */
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

namespace zav::platform {
namespace {

TEST(Cp1252, EveryByteSurvivesTheTripToUnicodeAndBack)
{
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t codePoint = cp1252ToUnicode(static_cast<unsigned char>(byte));
        EXPECT_EQ(unicodeToCp1252(codePoint), static_cast<unsigned char>(byte)) << "byte " << byte;
    }
}

TEST(Cp1252, KnownMappings)
{
    struct Case {
        unsigned char byte;
        char32_t codePoint;
    };
    const Case cases[] = {
        {'A', U'A'}, {0x80, 0x20AC}, {0x9F, 0x0178}, {0x81, 0x0081},
        {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
        {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF}, {0x00, 0x0000},
    };
    // Bytes 0x81 and 0x8D keep their value but 0x80 and 0x9F do not, so plain widening of the byte
    // fails.
    for (const Case& c : cases)
        EXPECT_EQ(cp1252ToUnicode(c.byte), c.codePoint) << int(c.byte);
}

TEST(Cp1252, CodePointsOutsideTheCodePageHaveNoByte)
{
    // Code points 0x80 and 0x9F have no byte because those two bytes map elsewhere.
    for (char32_t codePoint : {char32_t(0x80), char32_t(0x9F), char32_t(0x100), char32_t(0x3B1),
                               char32_t(0x1F600)})
        EXPECT_FALSE(unicodeToCp1252(codePoint)) << std::hex << unsigned(codePoint);
}

}  // namespace
}  // namespace zav::platform
