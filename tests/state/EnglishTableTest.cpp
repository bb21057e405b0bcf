#include "state/StringTable.h"

#include "RecordingUserInterface.h"

#include <gtest/gtest.h>

#include <map>

namespace zav {
namespace {

// The conversion letters of a text, in order ("%%" is none).
std::string conversionsOf(const std::string& text)
{
    std::string letters;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        std::size_t j = i + 1;
        while (j < text.size() && std::string_view("-+ 0#.0123456789hl").find(text[j]) != std::string_view::npos)
            ++j;
        if (j < text.size() && text[j] != '%')
            letters.push_back(text[j]);
        i = j;
    }
    return letters;
}

// The installed table must load, cover every number the editor uses, and give
// each formatted text the conversions, in order, that its callers pass.
TEST(EnglishTableTest, InstalledTableHasEveryTextWithTheCallersConversions)
{
    test::RecordingUserInterface ui;
    ASSERT_TRUE(loadStringTable(std::string(ZAV_SOURCE_DATA_DIR) + "english.prp"));
    EXPECT_TRUE(ui.messages.empty());

    const std::map<int, std::string> formatted = {
        {14, "sd"}, {15, "sd"}, {16, "sd"}, {17, "sd"}, {18, "sd"}, {19, "d"},  {20, "d"},
        {21, "d"},  {22, "d"},  {24, "sd"}, {26, "sd"}, {27, "d"},  {28, "d"},  {29, "d"},
        {30, "d"},  {37, "s"},  {42, "s"},  {44, "s"},  {45, "s"},  {46, "s"},  {47, "s"},
        {51, "s"},  {57, "s"},  {59, "sd"}, {79, "d"},  {97, "s"},  {113, "ds"}, {160, "d"},
        {161, "d"}, {218, "s"}, {219, "s"}, {221, "ds"}, {222, "s"},
        {223, "sd"}, {224, "s"}, {251, "sd"},
        {257, "s"}, {258, "s"}, {260, "s"}, {261, "s"}, {262, "d"}, {263, "s"},
    };
    for (int number = 1; number <= 264; ++number) {
        const std::string text = lookupString(number);
        EXPECT_FALSE(text.empty()) << number;
        EXPECT_NE(text, std::to_string(number) + " not found");
        const auto expected = formatted.find(number);
        EXPECT_EQ(conversionsOf(text), expected == formatted.end() ? "" : expected->second) << number << ": " << text;
    }
    EXPECT_EQ(lookupString(265), "265 not found");

    // The header lines of the regenerated toolbar script are read back as Z comments.
    for (int number = 175; number <= 178; ++number)
        EXPECT_EQ(lookupString(number).substr(0, 2), "//") << number;
}

}  // namespace
}  // namespace zav
