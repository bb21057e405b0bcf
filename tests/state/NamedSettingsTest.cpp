/*
 * Tests keyed access to editor settings. getSetting reads a setting by its exact key, and
 * updateSetting converts an integer or text argument to the setting's type and reports whether the
 * key and type were accepted. The last test writes every key listed in kSettingKeys and reads it
 * back.
 */
#include "state/NamedSettings.h"

#include <gtest/gtest.h>

namespace zav {
namespace {

TEST(NamedSettingsTest, GetSettingAnswersKeysWithTheirValues)
{
    const EditorSettings settings;
    // Unknown, differently cased and empty keys all answer integer 0, which cannot be told apart
    // from a real setting whose value is 0, such as crlf.
    const std::pair<const char*, SettingValue> cases[] = {
        {"tabsize", 8},
        {"maxUndoSize", 5120000},
        {"hilitebg", 255},
        {"standarddelim", std::string(" \t,.;:+-*/\"'/(){}[]<>")},
        {"crlf", 0},
        {"reuseExistingBuffer", 1},
        {"sectionPulldown", 15},
        {"nosuch", 0},
        {"TabSize", 0},
        {"", 0},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(getSetting(key, settings), expected) << key;
}

TEST(NamedSettingsTest, UpdateSettingConvertsAndChecksTheValue)
{
    using R = SettingUpdateResult;
    // Each case starts from default settings, so after is the default (tabsize 8) whenever the
    // update is refused. Text is read as a leading decimal integer: a leading space and a sign are
    // taken, trailing letters are ignored, no digits give 0, and a too-large value clamps to
    // 2147483647. An integer sent to a text setting is stored as its decimal text.
    const struct {
        const char* key;
        SettingArgument update;
        R result;
        SettingValue after;
    } cases[] = {
        {"tabsize", std::string("4"), R::updated, 4},
        {"tabsize", 6, R::updated, 6},
        {"tabsize", std::string("12abc"), R::updated, 12},
        {"tabsize", std::string(" -3"), R::updated, -3},
        {"tabsize", std::string("abc"), R::updated, 0},
        {"tabsize", std::string("99999999999"), R::updated, 2147483647},
        {"tabsize", OtherSettingValue{}, R::wrongType, 8},
        {"standarddelim", std::string(" ,"), R::updated, std::string(" ,")},
        {"standarddelim", 42, R::updated, std::string("42")},
        {"standarddelim", OtherSettingValue{}, R::wrongType, std::string(" \t,.;:+-*/\"'/(){}[]<>")},
        {"nosuch", 1, R::unknownKey, 0},
        {"nosuch", OtherSettingValue{}, R::unknownKey, 0},
    };
    for (const auto& c : cases) {
        EditorSettings settings;
        EXPECT_EQ(updateSetting(c.key, c.update, settings), c.result) << c.key;
        EXPECT_EQ(getSetting(c.key, settings), c.after) << c.key;
    }
}

// Every key reaches its own setting: no two keys share one and none is missing.
TEST(NamedSettingsTest, EveryKeyIsAcceptedAndReadBackByItself)
{
    EditorSettings settings;
    for (std::size_t i = 0; i < kSettingKeys.size(); ++i) {
        const std::string_view key = kSettingKeys[i];
        // Giving each key the distinct value 500 + i shows that no two keys write the same
        // setting.
        const int value = 500 + static_cast<int>(i);
        ASSERT_EQ(updateSetting(key, value, settings), SettingUpdateResult::updated) << key;
    }
    for (std::size_t i = 0; i < kSettingKeys.size(); ++i) {
        const std::string_view key = kSettingKeys[i];
        const int value = 500 + static_cast<int>(i);
        // Integers given to standarddelim come back as decimal text; every other key is expected
        // to return the integer itself.
        const SettingValue expected = key == "standarddelim" ? SettingValue(std::to_string(value)) : SettingValue(value);
        EXPECT_EQ(getSetting(key, settings), expected) << key;
    }
    // These checks pin the key order: insertmode must be entry 17 and sectionPulldown entry 32 of
    // kSettingKeys.
    EXPECT_EQ(settings.insertmode.load(), 517);
    EXPECT_EQ(settings.sectionPulldown.load(), 532);
}

}  // namespace
}  // namespace zav
