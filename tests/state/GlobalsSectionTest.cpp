/*
 * Checks the globals section of the state file against a hand-built record of 58 fields, mostly
 * integers with four text fields. Each field holds a value derived from its number, so any field
 * read into the wrong setting shows up. The hand-made section stores a length that covers only
 * fields 1–46. The tests show that all 58 fields are still read, that writing reproduces the same
 * short length, and that the section after it is still found. Further tests cover a record cut
 * short, the process-wide state file and the run-time autosave directory.
 */
#include "state/GlobalsSection.h"

#include "StateBytes.h"
#include "state/StateFile.h"

#include <gtest/gtest.h>

namespace zav {
namespace {

using test::int32Bytes;
using test::sectionBytes;
using test::stringBytes;

// The record's text fields, by field number (1-based); all others are integers.
bool isTextField(int field)
{
    // Text fields are written as length-prefixed strings with a zero byte, and every other field
    // as 4 bytes, so this sets each field's size: field 12, "field 12", takes 4 + 8 + 1 = 13
    // bytes, and an integer field takes 4.
    return field == 12 || field == 20 || field == 21 || field == 37;
}

// Field n holds 1000 + n, or the text "field n".
std::string handMadeRecord(int fields = 58)
{
    std::string record;
    // A count below 58 builds a prefix of the same record, which the tests use to measure where a
    // field begins or where a stored length ends.
    for (int field = 1; field <= fields; ++field)
        record += isTextField(field) ? stringBytes("field " + std::to_string(field)) : int32Bytes(1000 + field);
    return record;
}

// The stored length covers fields 1-46 only.
std::string handMadeSection()
{
    // The stored length is the size of fields 1–46 plus 4, because sectionBytes counts the
    // length's own 4 bytes. It therefore falls short of the full 58-field record by the 12 integer
    // fields 47–58, which is 48 bytes.
    const std::string counted = handMadeRecord(46);
    return sectionBytes("GLOBALS002", handMadeRecord(), static_cast<std::int64_t>(counted.size()) + 4);
}

StateFile fileFor(EditorSettings& settings)
{
    // The lambdas hold the settings by reference, so those settings must outlive the returned file
    // and every read or write made through it.
    StateFile file;
    file.setSection(
        StateSection::globals, [&settings](StateReader& in) { readGlobals(in, settings); },
        [&settings](StateWriter& out) { writeGlobals(out, settings); });
    return file;
}

// Every setting against its field number in the record.
void expectHandMadeValues(const EditorSettings& s)
{
    // Fields 12, 20, 21 and 37 are absent from this table because they are text; they are checked
    // separately below.
    const std::pair<int, const std::atomic<int>*> integers[] = {
        {1, &s.tabsize}, {2, &s.maxUndoSize}, {3, &s.rightmargin}, {4, &s.markfg}, {5, &s.markbg},
        {6, &s.hilitefg}, {7, &s.hilitebg}, {8, &s.hexcursorfg}, {9, &s.hexcursorbg},
        {10, &s.textForeground}, {11, &s.textBackground}, {13, &s.columnblock}, {14, &s.crlf},
        {15, &s.stripnameinnotebook}, {16, &s.insertmode}, {17, &s.backupfiles}, {18, &s.persistentblocks},
        {19, &s.showrightmargin}, {22, &s.textFontSize}, {23, &s.textFontAttribute1},
        {24, &s.textFontAttribute2}, {25, &s.hexFontSize}, {26, &s.hexFontAttribute1},
        {27, &s.hexFontAttribute2}, {28, &s.textFontSwitch1}, {29, &s.textFontSwitch2},
        {30, &s.hexFontSwitch}, {31, &s.messageWindowShown}, {32, &s.syntaxhighlight}, {33, &s.autosave},
        {34, &s.autosaveInterval}, {35, &s.usetab}, {36, &s.optimalfill}, {38, &s.usePlatformFileDialog},
        {39, &s.dialogFontSwitch}, {40, &s.markerfg}, {41, &s.markerbg}, {42, &s.leftMarginfg},
        {43, &s.leftMarginbg}, {44, &s.showLeftMarginInfo}, {45, &s.showLineNumbers}, {46, &s.showSavedPos},
        {47, &s.lineNumberWidth}, {48, &s.autoCloseFrameWindow}, {49, &s.showCommandBar},
        {50, &s.virtualSpace}, {51, &s.askBeforeConverting}, {52, &s.hexOffsetsInHex},
        {53, &s.showSectionBrowser}, {54, &s.refreshSectionsOnActivate}, {55, &s.sectionPulldown},
        {56, &s.clearMessagesBeforeFileSearch}, {57, &s.showToolbar}, {58, &s.hexControlCharsAsDots},
    };
    for (const auto& [field, value] : integers)
        EXPECT_EQ(value->load(), 1000 + field) << "field " << field;
    EXPECT_EQ(s.standarddelim.get(), "field 12");
    EXPECT_EQ(s.textFontName.get(), "field 20");
    EXPECT_EQ(s.hexFontName.get(), "field 21");
    EXPECT_EQ(s.autosaveDirectory.get(), "field 37");
}

TEST(GlobalsSectionTest, ReadsEveryFieldInItsPlaceAndWritesTheSameBytes)
{
    EditorSettings settings;
    StateFile file = fileFor(settings);
    file.read(handMadeSection());
    expectHandMadeValues(settings);
    EXPECT_EQ(settings.reuseExistingBuffer.load(), 1) << "not part of the record";

    // The writer emits the same short stored length as the hand-made section, not the full record
    // size, so the bytes match exactly.
    EXPECT_EQ(file.write(), handMadeSection());
}

TEST(GlobalsSectionTest, RoundTripsNonDefaultValuesAndReadsTheSectionAfterIt)
{
    EditorSettings written;
    StateFile source = fileFor(written);
    source.read(handMadeSection());
    int mainWindowValue = 77;
    // Only a writer is given, so the written bytes gain a main-window section after the globals
    // record.
    source.setSection(
        StateSection::mainWindow, nullptr, [&](StateWriter& out) { out.writeInt32(mainWindowValue); });
    const std::string bytes = source.write();
    // The record runs 48 bytes past its stored length.
    StateReader lengthField(std::string_view(bytes).substr(100));
    int storedLength = 0;
    ASSERT_TRUE(lengthField.readInt32(storedLength));
    EXPECT_EQ(100 + static_cast<std::size_t>(storedLength) + 48, bytes.find("MAINWINDOW003"));

    EditorSettings restored;
    StateFile target = fileFor(restored);
    int mainWindowRead = 0;
    // Reading 77 back shows the main-window section is still found, even though the globals record
    // runs past its stored length.
    target.setSection(
        StateSection::mainWindow, [&](StateReader& in) { in.readInt32(mainWindowRead); }, nullptr);
    target.read(bytes);
    expectHandMadeValues(restored);
    EXPECT_EQ(mainWindowRead, 77);
}

TEST(GlobalsSectionTest, TruncatedRecordKeepsTheUnreadSettingsAtTheirDefaults)
{
    EditorSettings settings;
    StateFile file = fileFor(settings);
    const std::string section = handMadeSection();
    // Cut inside field 14 ("crlf"): fields 1-13 are read, 14 on keep their defaults.
    const std::size_t fieldsBefore = handMadeRecord(13).size();
    // The offset 104 covers the name and the length field. fieldsBefore is 12 integers (48 bytes)
    // plus field 12's 13 bytes, which gives 61, so the cut at 167 leaves only 2 of field 14's 4
    // bytes.
    file.read(std::string_view(section).substr(0, 104 + fieldsBefore + 2));
    EXPECT_EQ(settings.tabsize.load(), 1001);
    EXPECT_EQ(settings.standarddelim.get(), "field 12");
    EXPECT_EQ(settings.columnblock.load(), 1013);
    EXPECT_EQ(settings.crlf.load(), 0);
    EXPECT_EQ(settings.textFontName.get(), "Courier");
    EXPECT_EQ(settings.hexControlCharsAsDots.load(), 0);
}

TEST(GlobalsSectionTest, ProcessStateFileCarriesTheProcessSettings)
{
    // This test changes the process-wide settings, so it saves tabsize first and puts it back at
    // the end.
    const int old = settings().tabsize.load();
    settings().tabsize = 3;
    const std::string bytes = stateFile().write();
    settings().tabsize = 9;
    stateFile().read(bytes);
    EXPECT_EQ(settings().tabsize.load(), 3);
    settings().tabsize = old;
}

TEST(GlobalsSectionTest, RunTimeDefaultsPutAutosaveCopiesBelowTheUserDirectory)
{
    EditorSettings settings;
    // The autosave directory is the given user directory with ASV/ appended; the path passed in
    // already ends in a slash.
    setRunTimeDefaults(settings, "/home/someone/.config/Zav/");
    EXPECT_EQ(settings.autosaveDirectory.get(), "/home/someone/.config/Zav/ASV/");
}

}  // namespace
}  // namespace zav
