/*
 * Maps the record onto EditorSettings through kFields, a table of member pointers in file order
 * whose entries are either integer or text settings. std::visit with Overloaded picks the matching
 * write or read for each entry. Writing walks the whole table and closes the counted section
 * length on the way; reading stops at the first field it cannot read.
 */
#include "state/GlobalsSection.h"

#include <array>
#include <variant>

namespace zav {

namespace {

using IntegerField = std::atomic<int> EditorSettings::*;
using TextField = SettingString EditorSettings::*;
using Field = std::variant<IntegerField, TextField>;

using S = EditorSettings;

// The record, in file order.
constexpr std::array<Field, 58> kFields = {
    &S::tabsize,             // 1
    &S::maxUndoSize,
    &S::rightmargin,
    &S::markfg,
    &S::markbg,              // 5
    &S::hilitefg,
    &S::hilitebg,
    &S::hexcursorfg,
    &S::hexcursorbg,
    &S::textForeground,      // 10
    &S::textBackground,
    &S::standarddelim,
    &S::columnblock,
    &S::crlf,
    &S::stripnameinnotebook, // 15
    &S::insertmode,
    &S::backupfiles,
    &S::persistentblocks,
    &S::showrightmargin,
    &S::textFontName,        // 20
    &S::hexFontName,
    &S::textFontSize,
    &S::textFontAttribute1,
    &S::textFontAttribute2,
    &S::hexFontSize,         // 25
    &S::hexFontAttribute1,
    &S::hexFontAttribute2,
    &S::textFontSwitch1,
    &S::textFontSwitch2,
    &S::hexFontSwitch,       // 30
    &S::messageWindowShown,
    &S::syntaxhighlight,
    &S::autosave,
    &S::autosaveInterval,
    &S::usetab,              // 35
    &S::optimalfill,
    &S::autosaveDirectory,
    &S::usePlatformFileDialog,
    &S::dialogFontSwitch,
    &S::markerfg,            // 40
    &S::markerbg,
    &S::leftMarginfg,
    &S::leftMarginbg,
    &S::showLeftMarginInfo,
    &S::showLineNumbers,     // 45
    &S::showSavedPos,
    &S::lineNumberWidth,
    &S::autoCloseFrameWindow,
    &S::showCommandBar,
    &S::virtualSpace,        // 50
    &S::askBeforeConverting,
    &S::hexOffsetsInHex,
    &S::showSectionBrowser,
    &S::refreshSectionsOnActivate,
    &S::sectionPulldown,     // 55
    &S::clearMessagesBeforeFileSearch,
    &S::showToolbar,
    &S::hexControlCharsAsDots,
};

// The stored section length ends after this many fields.
constexpr std::size_t kCountedFields = 46;

// Merges several lambdas into one callable that has all their call operators, so std::visit calls
// the one for the member-pointer type the variant holds.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Deduction guide: lets Overloaded{...} take its base classes from the lambdas it is given.
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

void writeGlobals(StateWriter& out, const EditorSettings& settings)
{
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        // Index 46 is field 47, lineNumberWidth. Fields 1 to 46 are written inside the counted
        // length, and endOpenSection runs once, just before the first field outside it.
        if (i == kCountedFields)
            out.endOpenSection();
        // settings.*field picks that member of this settings object; integers are written as their
        // current value, texts as their current string.
        std::visit(Overloaded{
                       [&](IntegerField field) { out.writeInt32((settings.*field).load()); },
                       [&](TextField field) { out.writeString((settings.*field).get()); },
                   },
                   kFields[i]);
    }
}

void readGlobals(StateReader& in, EditorSettings& settings)
{
    for (const Field& entry : kFields) {
        // Each handler stores its value only after a complete read and reports whether it got one.
        const bool read = std::visit(Overloaded{
                                         [&](IntegerField field) {
                                             int value = 0;
                                             if (!in.readInt32(value))
                                                 return false;
                                             (settings.*field).store(value);
                                             return true;
                                         },
                                         [&](TextField field) {
                                             std::string value;
                                             if (!in.readString(value))
                                                 return false;
                                             (settings.*field).set(std::move(value));
                                             return true;
                                         },
                                     },
                                     entry);
        if (!read)
            return;
    }
}

}  // namespace zav
