/*
 * Tests WindowGeometry, which keeps named window frames in the order first stored and fits a
 * queried frame into the screen size set on RecordingUserInterface (1024 by 768 here). It saves
 * them as an int32 count followed, per entry, by the name's length with its zero byte, the name,
 * and x, y, width and height as int32. Reading damaged bytes keeps the entries before the damage.
 */
#include "state/WindowGeometry.h"

#include "RecordingUserInterface.h"
#include "StateBytes.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <climits>

namespace zav {
namespace {

using test::int32Bytes;

struct Frame {
    int x, y, width, height;
    bool operator==(const Frame&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Frame& f)
{
    return out << '(' << f.x << ", " << f.y << ", " << f.width << ", " << f.height << ')';
}

class WindowGeometryTest : public ::testing::Test {
protected:
    WindowGeometryTest() { ui.setScreenSize({1024, 768}); }

    // Returns the frame query filled in, or nullopt when query returns false, as for an unknown
    // name.
    std::optional<Frame> query(std::string_view name, Frame frame = {1, 2, 3, 4}) const
    {
        if (!geometry.query(name, frame.x, frame.y, frame.width, frame.height))
            return std::nullopt;
        return frame;
    }

    test::RecordingUserInterface ui;
    WindowGeometry geometry;
};

TEST_F(WindowGeometryTest, QueryFitsTheSavedFrameToTheScreen)
{
    // A frame running past the right or bottom edge moves back: x 900 with width 600 ends at 1500,
    // so x becomes 1024 - 600 = 424. A frame larger than the screen shrinks to it and moves to 0,
    // while negative positions stay.
    const struct {
        const char* name;
        Frame saved;
        Frame fitted;
    } cases[] = {
        {"fits", {10, 20, 600, 450}, {10, 20, 600, 450}},
        {"ends exactly at the edges", {24, 18, 1000, 750}, {24, 18, 1000, 750}},
        {"too far right", {900, 10, 600, 450}, {424, 10, 600, 450}},
        {"too low", {10, 700, 600, 450}, {10, 318, 600, 450}},
        {"wider than the screen", {50, 10, 2000, 450}, {0, 10, 1024, 450}},
        {"taller than the screen", {10, 50, 600, 1000}, {10, 0, 600, 768}},
        {"negative position stays", {-30, -40, 600, 450}, {-30, -40, 600, 450}},
        {"no overflow near the limits", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {0, 0, 1024, 768}},
    };
    for (const auto& c : cases) {
        geometry.store(c.name, c.saved.x, c.saved.y, c.saved.width, c.saved.height);
        EXPECT_EQ(query(c.name), c.fitted) << c.name;
    }
    EXPECT_EQ(query("unknown"), std::nullopt);
}

TEST_F(WindowGeometryTest, StoringAKeyTwiceKeepsOneEntryInItsFirstPlace)
{
    geometry.store("MainWindow", 1, 2, 3, 4);
    geometry.store("searchDialog", 5, 6, 7, 8);
    // A second store under the same key overwrites the entry where it stands.
    geometry.store("MainWindow", 10, 20, 30, 40);
    geometry.store("mainwindow", 0, 0, 9, 9);  // keys are compared exactly
    const std::vector<WinProperty> expected = {
        {"MainWindow", 10, 20, 30, 40}, {"searchDialog", 5, 6, 7, 8}, {"mainwindow", 0, 0, 9, 9}};
    EXPECT_EQ(geometry.entries(), expected);
}

TEST_F(WindowGeometryTest, SavesInTheFileFormatAndLoadsBack)
{
    test::TempDirectory directory;
    const std::string path = directory / "win.prp";
    geometry.store("title", 1, -2, 300, 400);
    geometry.store("MainWindow", 10, 10, 600, 450);
    ASSERT_TRUE(geometry.save(path));

    // Count 2, then each entry: name length with its zero byte (6 for "title"), the name with that
    // zero byte, and the four int32 values.
    std::string expected = int32Bytes(2);
    expected += int32Bytes(6) + std::string("title", 6) + int32Bytes(1) + int32Bytes(-2) + int32Bytes(300) + int32Bytes(400);
    expected += int32Bytes(11) + std::string("MainWindow", 11) + int32Bytes(10) + int32Bytes(10) + int32Bytes(600) + int32Bytes(450);
    EXPECT_EQ(geometry.write(), expected);

    WindowGeometry loaded;
    ASSERT_TRUE(loaded.load(path));
    EXPECT_EQ(loaded.entries(), geometry.entries());

    // A failed load leaves no entries.
    EXPECT_FALSE(loaded.load(directory / "missing.prp"));
    EXPECT_TRUE(loaded.entries().empty());
}

TEST_F(WindowGeometryTest, DamagedFileKeepsTheEntriesBeforeTheDamage)
{
    // One whole entry of 26 bytes: length 6, "first" with its zero byte, and four int32 values.
    const std::string good = int32Bytes(6) + std::string("first", 6) + int32Bytes(1) + int32Bytes(2) + int32Bytes(3) + int32Bytes(4);
    const struct {
        const char* name;
        std::string bytes;
        std::size_t entries;
    } cases[] = {
        {"count larger than the file", int32Bytes(3) + good + good, 2},
        {"huge count", int32Bytes(INT_MAX) + good, 1},
        {"negative count", int32Bytes(-1) + good, 0},
        {"truncated second entry", int32Bytes(2) + good + good.substr(0, 20), 1},
        {"name length zero", int32Bytes(2) + good + int32Bytes(0) + std::string(16, '\0') + std::string(5, '\0'), 1},
        {"name length negative", int32Bytes(2) + good + int32Bytes(-7) + std::string(30, '\0'), 1},
        {"name length past the end", int32Bytes(2) + good + int32Bytes(1 << 30) + std::string(30, '\0'), 1},
        {"name without its zero byte", int32Bytes(1) + int32Bytes(3) + "abc" + std::string(16, '\1'), 0},
        {"empty file", "", 0},
    };
    for (const auto& c : cases) {
        // Each read replaces the entries of the case before, so the counts do not add up.
        geometry.read(c.bytes);
        EXPECT_EQ(geometry.entries().size(), c.entries) << c.name;
    }
    // Name length 4 but a zero byte after "ab": the name ends at that first zero byte.
    geometry.read(int32Bytes(1) + int32Bytes(4) + std::string("ab\0", 4) + std::string(16, '\0'));
    EXPECT_EQ(geometry.entries().at(0).name, "ab");
}

TEST_F(WindowGeometryTest, ClearForgetsEverything)
{
    geometry.store("PrefsDialog", 1, 2, 3, 4);
    geometry.clear();
    EXPECT_EQ(query("PrefsDialog"), std::nullopt);
}

}  // namespace
}  // namespace zav
