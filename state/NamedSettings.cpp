/*
 * Gives scripts access to settings by key: one text setting, standarddelim, and a table of integer
 * settings searched by name. Reads return the stored value, or 0 for an unknown key. Updates
 * accept an int or a string for either kind and convert between them; they report an unknown key
 * or an argument of another type.
 */
#include "state/NamedSettings.h"

#include "state/LeadingInteger.h"

#include <optional>

namespace zav {

namespace {

using IntegerField = std::atomic<int> EditorSettings::*;
using S = EditorSettings;

// The integer settings in the order of kSettingKeys; "standarddelim" is the text.
constexpr std::array<std::pair<std::string_view, IntegerField>, 32> kIntegerKeys = {{
    {"tabsize", &S::tabsize},
    {"maxUndoSize", &S::maxUndoSize},
    {"rightmargin", &S::rightmargin},
    {"markfg", &S::markfg},
    {"markbg", &S::markbg},
    {"hilitefg", &S::hilitefg},
    {"hilitebg", &S::hilitebg},
    {"hexcursorfg", &S::hexcursorfg},
    {"hexcursorbg", &S::hexcursorbg},
    {"markerfg", &S::markerfg},
    {"markerbg", &S::markerbg},
    {"leftMarginfg", &S::leftMarginfg},
    {"leftMarginbg", &S::leftMarginbg},
    {"columnblock", &S::columnblock},
    {"crlf", &S::crlf},
    {"stripnameinnotebook", &S::stripnameinnotebook},
    {"insertmode", &S::insertmode},
    {"backupfiles", &S::backupfiles},
    {"persistentblocks", &S::persistentblocks},
    {"showrightmargin", &S::showrightmargin},
    {"syntaxhighlight", &S::syntaxhighlight},
    {"autosave", &S::autosave},
    {"usetab", &S::usetab},
    {"optimalfill", &S::optimalfill},
    {"showLeftMarginInfo", &S::showLeftMarginInfo},
    {"showLineNumbers", &S::showLineNumbers},
    {"showSavedPos", &S::showSavedPos},
    {"reuseExistingBuffer", &S::reuseExistingBuffer},
    {"autoCloseFrameWindow", &S::autoCloseFrameWindow},
    {"showCommandBar", &S::showCommandBar},
    {"virtualSpace", &S::virtualSpace},
    {"sectionPulldown", &S::sectionPulldown},
}};

constexpr std::string_view kDelimiterKey = "standarddelim";

// Linear search over the 32 names, matched exactly and with case, so "TabSize" is unknown.
std::optional<IntegerField> integerField(std::string_view key)
{
    for (const auto& [name, field] : kIntegerKeys) {
        if (name == key)
            return field;
    }
    return std::nullopt;
}

}  // namespace

SettingValue getSetting(std::string_view key, const EditorSettings& settings)
{
    // Checked first, since the integer table does not hold this key.
    if (key == kDelimiterKey)
        return settings.standarddelim.get();
    if (const auto field = integerField(key))
        return (settings.**field).load();
    // An unknown key reads as 0, so here it looks the same as an integer setting that holds 0.
    return 0;
}

SettingUpdateResult updateSetting(std::string_view key, const SettingArgument& update, EditorSettings& settings)
{
    if (key == kDelimiterKey) {
        // A number given for the delimiter text is stored as its decimal digits: 42 becomes the
        // text "42".
        if (const auto* number = std::get_if<int>(&update))
            settings.standarddelim.set(std::to_string(*number));
        else if (const auto* text = std::get_if<std::string>(&update))
            settings.standarddelim.set(*text);
        else
            return SettingUpdateResult::wrongType;
        return SettingUpdateResult::updated;
    }
    const auto field = integerField(key);
    if (!field)
        return SettingUpdateResult::unknownKey;
    // A text for an integer setting is read the way atoi reads it: "12px" stores 12, "abc" stores
    // 0, and an out-of-range number stores the nearest int limit. Any other argument type is
    // refused and changes nothing.
    if (const auto* number = std::get_if<int>(&update))
        (settings.**field).store(*number);
    else if (const auto* text = std::get_if<std::string>(&update))
        (settings.**field).store(leadingInteger(*text));
    else
        return SettingUpdateResult::wrongType;
    return SettingUpdateResult::updated;
}

}  // namespace zav
