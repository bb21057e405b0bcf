#pragma once

#include "state/SettingString.h"

#include <atomic>
#include <string>

namespace zav {

// The editor's options: process-wide values that views, buffers and windows read
// directly, on any thread, while the preferences dialog or a script may change
// them. Integers are atomics and texts SettingStrings, so every single read sees a
// whole value. Colours are 0x00RRGGBB; flags are 0 off, anything else on.
struct EditorSettings {
    // Settings that scripts reach by name.
    std::atomic<int> tabsize{8};
    std::atomic<int> maxUndoSize{5120000};
    std::atomic<int> rightmargin{80};
    std::atomic<int> markfg{0};
    std::atomic<int> markbg{13421772};
    std::atomic<int> hilitefg{16777215};
    std::atomic<int> hilitebg{255};
    std::atomic<int> hexcursorfg{16777215};
    std::atomic<int> hexcursorbg{13421772};
    std::atomic<int> markerfg{16777215};
    std::atomic<int> markerbg{16711680};
    std::atomic<int> leftMarginfg{13421772};
    std::atomic<int> leftMarginbg{8553090};
    SettingString standarddelim{" \t,.;:+-*/\"'/(){}[]<>"};
    std::atomic<int> columnblock{0};
    std::atomic<int> crlf{0};  // typed line breaks are LF on Linux
    std::atomic<int> stripnameinnotebook{1};
    std::atomic<int> insertmode{1};
    std::atomic<int> backupfiles{1};
    std::atomic<int> persistentblocks{0};
    std::atomic<int> showrightmargin{1};
    std::atomic<int> syntaxhighlight{1};
    std::atomic<int> autosave{1};
    std::atomic<int> usetab{1};
    std::atomic<int> optimalfill{1};
    std::atomic<int> showLeftMarginInfo{1};
    std::atomic<int> showLineNumbers{1};
    std::atomic<int> showSavedPos{1};
    std::atomic<int> reuseExistingBuffer{1};
    std::atomic<int> autoCloseFrameWindow{0};
    std::atomic<int> showCommandBar{0};
    std::atomic<int> virtualSpace{1};
    std::atomic<int> sectionPulldown{15};

    // Settings only the preferences dialog edits.
    std::atomic<int> textForeground{0};
    std::atomic<int> textBackground{16777215};
    SettingString textFontName{"Courier"};
    std::atomic<int> textFontSize{10};
    std::atomic<int> textFontAttribute1{-1};
    std::atomic<int> textFontAttribute2{-1};
    std::atomic<int> textFontSwitch1{1};
    std::atomic<int> textFontSwitch2{1};
    SettingString hexFontName{"Courier"};
    std::atomic<int> hexFontSize{10};
    std::atomic<int> hexFontAttribute1{-1};
    std::atomic<int> hexFontAttribute2{-1};
    std::atomic<int> hexFontSwitch{1};
    std::atomic<int> messageWindowShown{0};
    std::atomic<int> autosaveInterval{60};  // seconds
    SettingString autosaveDirectory;        // set at start-up: the per-user "ASV/"
    std::atomic<int> lineNumberWidth{6};    // characters
    std::atomic<int> askBeforeConverting{0};
    std::atomic<int> hexOffsetsInHex{1};
    std::atomic<int> showSectionBrowser{1};
    std::atomic<int> refreshSectionsOnActivate{1};
    std::atomic<int> clearMessagesBeforeFileSearch{1};
    std::atomic<int> showToolbar{1};
    std::atomic<int> hexControlCharsAsDots{0};
    std::atomic<int> usePlatformFileDialog{1};
    std::atomic<int> dialogFontSwitch{0};
};

// The process's settings.
EditorSettings& settings();

// Sets the defaults that depend on the running system, before the state file is
// read at start-up: the autosave directory becomes "ASV/" below the per-user
// directory (which ends with '/'), since the program directory is read-only; with
// no per-user directory (empty) there is none, and nothing is autosaved.
void setRunTimeDefaults(EditorSettings& settings, const std::string& userDirectory);

}  // namespace zav
