#pragma once

// The editor settings that scripts reach by name (key), for the built-in commands
// getSetting(setting) and updateSetting(setting, update). Keys are case-sensitive:
// "tabsize", "maxUndoSize", "rightmargin", the colours "markfg" ... "leftMarginbg",
// "standarddelim" (the only text), and the flags "columnblock" ...
// "virtualSpace" and "sectionPulldown" (see kSettingKeys).
//
// The command layer checks the argument count and that the key is a string, then:
//   getSetting(key)               -> SettingValue: int, or std::string for
//                                    "standarddelim"; 0 for an unknown key
//   updateSetting(key, argument)  -> SettingUpdateResult; wrongType is the command's
//                                    "argument of the wrong type" error (string 51)
// and, when "insertmode" was updated, refreshes the main window's insert-mode
// indicator. Nothing else is repainted: views read the settings when they next
// draw or act.

#include "state/EditorSettings.h"

#include <array>
#include <string>
#include <string_view>
#include <variant>

namespace zav {

// Every key, in the order of the settings table.
inline constexpr std::array<std::string_view, 33> kSettingKeys = {
    "tabsize",         "maxUndoSize",     "rightmargin",        "markfg",
    "markbg",          "hilitefg",        "hilitebg",           "hexcursorfg",
    "hexcursorbg",     "markerfg",        "markerbg",           "leftMarginfg",
    "leftMarginbg",    "standarddelim",   "columnblock",        "crlf",
    "stripnameinnotebook", "insertmode",  "backupfiles",        "persistentblocks",
    "showrightmargin", "syntaxhighlight", "autosave",           "usetab",
    "optimalfill",     "showLeftMarginInfo", "showLineNumbers", "showSavedPos",
    "reuseExistingBuffer", "autoCloseFrameWindow", "showCommandBar", "virtualSpace",
    "sectionPulldown",
};

// A setting's value as a script sees it.
using SettingValue = std::variant<int, std::string>;

// A value of a type that no setting takes (a script array).
struct OtherSettingValue {};

// What a script hands to updateSetting.
using SettingArgument = std::variant<int, std::string, OtherSettingValue>;

enum class SettingUpdateResult {
    updated,     // the setting holds the new value
    unknownKey,  // no such key: nothing changed, nothing to report
    wrongType,   // a known key with a value of the wrong type: nothing changed
};

// The current value of the setting with this key; 0 for a name that is no key.
SettingValue getSetting(std::string_view key, const EditorSettings& settings = zav::settings());

// Sets the setting with this key. Integer settings take an integer or a string,
// which is read from its leading digits (as atoi would: "4" is 4, "x" is 0);
// "standarddelim" takes a string, or an integer as its decimal text. The key is
// looked at first: an unknown key yields unknownKey whatever the value.
SettingUpdateResult updateSetting(std::string_view key, const SettingArgument& update,
                                  EditorSettings& settings = zav::settings());

}  // namespace zav
