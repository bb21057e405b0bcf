/*
 * Tests StateFile by giving each of its kStateSectionCount sections an owner whose reader and
 * writer lambdas move one Record of records, so after read() each section shows either the values
 * from the bytes or the Record defaults. fullFile builds the expected bytes with the StateBytes
 * helpers, section i holding number 100 + i and its own name as text. Tests then edit those bytes
 * by find and replace. Cases cover write order, sections of another version, missing, unknown and
 * ownerless sections, truncation, damaged lengths, saving to disk and the count check of
 * StateReader.
 */
#include "state/StateFile.h"

#include "StateBytes.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zav {
namespace {

using test::int32Bytes;
using test::sectionBytes;
using test::stringBytes;

// What each stand-in owner keeps: a number and a text.
struct Record {
    // The defaults differ from every value fullFile writes (numbers from 100 up, section names as
    // text), so holdsDefault can tell an untouched owner from a filled one.
    int number = -1;
    std::string text = "default";
    bool operator==(const Record&) const = default;
};

// A state file whose eight sections each have an owner holding one Record.
class StateFileTest : public ::testing::Test {
protected:
    StateFileTest()
    {
        for (std::size_t i = 0; i < kStateSectionCount; ++i)
            own(static_cast<StateSection>(i));
    }

    void own(StateSection section)
    {
        // The lambdas keep a reference into records; assignments such as records = {} overwrite
        // the array's elements in place, so these references stay valid for the whole test.
        Record& record = records[static_cast<std::size_t>(section)];
        file.setSection(
            section,
            [&record](StateReader& in) {
                // Reads in the order the writer below writes, matching the int32-then-string
                // layout of recordBytes.
                in.readInt32(record.number);
                in.readString(record.text);
            },
            [&record](StateWriter& out) {
                out.writeInt32(record.number);
                out.writeString(record.text);
            });
    }

    static std::string recordBytes(int number, std::string_view text) { return int32Bytes(number) + stringBytes(text); }

    // A file with every section i holding {100 + i, name}, except those left out.
    static std::string fullFile(std::initializer_list<StateSection> leftOut = {})
    {
        std::string bytes;
        for (std::size_t i = 0; i < kStateSectionCount; ++i) {
            // Section i is kept unless listed in leftOut; for example
            // fullFile({StateSection::search}) drops only the SEARCH005 section.
            if (std::find(leftOut.begin(), leftOut.end(), static_cast<StateSection>(i)) == leftOut.end())
                bytes += sectionBytes(kStateSectionNames[i], recordBytes(100 + static_cast<int>(i), kStateSectionNames[i]));
        }
        return bytes;
    }

    bool holdsWhatFullFileWrote(StateSection section) const
    {
        const auto i = static_cast<std::size_t>(section);
        return records[i] == Record{100 + static_cast<int>(i), std::string(kStateSectionNames[i])};
    }
    bool holdsDefault(StateSection section) const { return records[static_cast<std::size_t>(section)] == Record{}; }

    StateFile file;
    std::array<Record, kStateSectionCount> records;
};

TEST_F(StateFileTest, WritesEverySectionInTheFixedOrderAndReadsItBack)
{
    for (std::size_t i = 0; i < kStateSectionCount; ++i)
        records[i] = {100 + static_cast<int>(i), std::string(kStateSectionNames[i])};
    // Sections come out in index order, the same order fullFile lays them out, so the whole byte
    // string must match.
    const std::string bytes = file.write();
    EXPECT_EQ(bytes, fullFile());

    records = {};
    file.read(bytes);
    for (std::size_t i = 0; i < kStateSectionCount; ++i)
        EXPECT_TRUE(holdsWhatFullFileWrote(static_cast<StateSection>(i))) << kStateSectionNames[i];
}

TEST_F(StateFileTest, SectionOfAnotherVersionIsSkippedAndKeepsItsDefaults)
{
    std::string bytes = fullFile();
    // Swaps the SEARCH005 section, which fullFile filled with 101, for a SEARCH004 section with a
    // longer payload; read must step over it by its stored length, and the other owners still get
    // their values.
    const std::string search = sectionBytes("SEARCH005", recordBytes(101, "SEARCH005"));
    const std::string other = sectionBytes("SEARCH004", recordBytes(7, "an older, longer layout") + int32Bytes(9));
    bytes.replace(bytes.find(search), search.size(), other);

    file.read(bytes);
    EXPECT_TRUE(holdsDefault(StateSection::search));
    for (StateSection section : {StateSection::printerGraphics, StateSection::replace, StateSection::printDialog,
                                 StateSection::print, StateSection::mainMenu, StateSection::globals,
                                 StateSection::mainWindow})
        EXPECT_TRUE(holdsWhatFullFileWrote(section)) << stateSectionName(section);
}

TEST_F(StateFileTest, MissingSectionsCostNothing)
{
    // Drops two sections from the bytes; their owners keep their defaults while the listed
    // sections are still read.
    file.read(fullFile({StateSection::print, StateSection::printerGraphics}));
    EXPECT_TRUE(holdsDefault(StateSection::print));
    EXPECT_TRUE(holdsDefault(StateSection::printerGraphics));
    for (StateSection section : {StateSection::search, StateSection::mainMenu, StateSection::globals,
                                 StateSection::mainWindow})
        EXPECT_TRUE(holdsWhatFullFileWrote(section)) << stateSectionName(section);
}

// Sections are only recognised in the fixed order: a header nobody expects stops
// every later owner, which keep their defaults.
TEST_F(StateFileTest, UnknownSectionNameHidesEveryLaterSection)
{
    std::string bytes = fullFile();
    // The stranger goes in right before MAINMENU001, so print, which comes earlier, is still read
    // while mainMenu and mainWindow keep their defaults.
    bytes.insert(bytes.find("MAINMENU001"), sectionBytes("STRANGER001", recordBytes(1, "x")));
    file.read(bytes);
    EXPECT_TRUE(holdsWhatFullFileWrote(StateSection::print));
    EXPECT_TRUE(holdsDefault(StateSection::mainMenu));
    EXPECT_TRUE(holdsDefault(StateSection::mainWindow));
}

TEST_F(StateFileTest, SectionWithoutOwnerIsNotWrittenAndIsSkippedOnReading)
{
    // Null reader and writer: write leaves the SEARCH005 section out, and read passes over it in
    // the full file without stopping the later sections.
    file.setSection(StateSection::search, nullptr, nullptr);
    for (std::size_t i = 0; i < kStateSectionCount; ++i)
        records[i] = {100 + static_cast<int>(i), std::string(kStateSectionNames[i])};
    EXPECT_EQ(file.write(), fullFile({StateSection::search}));

    records = {};
    file.read(fullFile());
    EXPECT_TRUE(holdsDefault(StateSection::search));
    EXPECT_TRUE(holdsWhatFullFileWrote(StateSection::replace));
    EXPECT_TRUE(holdsWhatFullFileWrote(StateSection::mainWindow));
}

// Whatever the damage, reading never crashes or reads out of bounds (the
// sanitizer builds check that), and every owner ends up with either what the
// file held or its defaults.
TEST_F(StateFileTest, TruncatedFileKeepsWhatCouldBeReadAndDefaultsTheRest)
{
    const std::string bytes = fullFile();
    // Tries every prefix, from no bytes to the whole file. The third accepted outcome covers a cut
    // inside a string: the section's number was read but its text kept the default.
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        records = {};
        file.read(std::string_view(bytes).substr(0, length));
        for (std::size_t i = 0; i < kStateSectionCount; ++i) {
            const auto section = static_cast<StateSection>(i);
            const Record& record = records[i];
            EXPECT_TRUE(holdsWhatFullFileWrote(section) || holdsDefault(section) ||
                        (record.number == 100 + static_cast<int>(i) && record.text == "default"))
                << "length " << length << ", " << kStateSectionNames[i];
        }
    }
}

TEST_F(StateFileTest, DamagedLengthsAndNamesAreRefused)
{
    const std::string search = sectionBytes("SEARCH005", recordBytes(101, "SEARCH005"));
    // One hundred 'S' bytes and no zero byte, for a section name that never ends.
    std::string noTerminator(100, 'S');
    // The first three damage the string inside SEARCH005 (the third gives length 3 but 'd' where
    // its zero byte belongs); the next two damage the length of a section of another version; the
    // last breaks the name field itself.
    const struct {
        const char* name;
        std::string damaged;
    } cases[] = {
        {"negative string length", sectionBytes("SEARCH005", int32Bytes(101) + int32Bytes(-2) + "abc")},
        {"string length past the end", sectionBytes("SEARCH005", int32Bytes(101) + int32Bytes(0x7FFFFFF0) + "abc")},
        {"string without its zero byte", sectionBytes("SEARCH005", int32Bytes(101) + int32Bytes(3) + "abcd" + int32Bytes(0))},
        {"other version with negative length", sectionBytes("SEARCH009", "", -20)},
        {"other version with length past the end", sectionBytes("SEARCH009", "", 0x7FFFFFFF)},
        {"name field without zero byte", noTerminator + int32Bytes(4)},
    };
    for (const auto& c : cases) {
        std::string bytes = fullFile();
        bytes.replace(bytes.find(search), search.size(), c.damaged);
        records = {};
        file.read(bytes);
        // In every case the section before the damage is read, and reading stops at the damage:
        // replace and mainWindow, which follow, keep their defaults.
        EXPECT_TRUE(holdsWhatFullFileWrote(StateSection::printerGraphics)) << c.name;
        // Only the text is checked for search, since its number, in front of the damaged string,
        // may already have been read.
        EXPECT_EQ(records[static_cast<std::size_t>(StateSection::search)].text, "default") << c.name;
        EXPECT_TRUE(holdsDefault(StateSection::replace)) << c.name;
        EXPECT_TRUE(holdsDefault(StateSection::mainWindow)) << c.name;
    }
}

TEST_F(StateFileTest, SavesThroughATemporaryFileAndLoadsBack)
{
    test::TempDirectory directory;
    const std::string path = directory / "zav.prp";
    records[1] = {5, "saved"};
    // Saving twice over the same path must leave exactly one file in the directory, the second
    // save replacing the first.
    ASSERT_TRUE(file.save(path));
    records[1] = {6, "second"};
    ASSERT_TRUE(file.save(path));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()), {}), 1)
        << "no temporary file is left behind";

    records = {};
    EXPECT_TRUE(file.load(path));
    EXPECT_EQ(records[1], (Record{6, "second"}));

    // Saving into a subdirectory that does not exist fails; a failed load returns false and leaves
    // the owners at their defaults.
    EXPECT_FALSE(file.save(directory / "missing/zav.prp"));
    records = {};
    EXPECT_FALSE(file.load(directory / "absent.prp"));
    EXPECT_TRUE(holdsDefault(StateSection::search));
}

TEST(StateReaderTest, HugeCountsAreRefusedBeforeAnyLoop)
{
    const std::string bytes = int32Bytes(1000000) + std::string(40, '\0');
    StateReader in(bytes);
    int count = -1;
    // Refusal leaves count untouched and marks the reader failed, so the next read fails too.
    EXPECT_FALSE(in.readCount(count, 5));
    EXPECT_EQ(count, -1);
    EXPECT_TRUE(in.failed());
    int value = 0;
    EXPECT_FALSE(in.readInt32(value)) << "a failed reader stays failed";

    const std::string enough = int32Bytes(8) + std::string(40, '\0');
    StateReader fits(enough);
    // With a least size of five per item, eight items need 40 bytes, exactly what follows the
    // count, so this count passes.
    EXPECT_TRUE(fits.readCount(count, 5));
    EXPECT_EQ(count, 8);
}

}  // namespace
}  // namespace zav
