/*
 * Checks MainWindowState's section in the state file, its command history rules, and the clamping
 * of window placement to the screen. record builds a MAINWINDOW003 section body in field order:
 * toolbar rows, history count, each command, splitter position and the collapsed flag. readFrom
 * reads such bytes into a fresh state. Writes are compared byte for byte with record's output.
 * Reads check that fields after a bad or missing part keep their defaults.
 */
#include "shell/MainWindowState.h"
#include "shell/WindowPlacement.h"
#include "tests/state/StateBytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace zav {
namespace {

using test::int32Bytes;
using test::sectionBytes;
using test::stringBytes;

std::string record(int rows, const std::vector<std::string>& history, int splitter, int collapsed)
{
    std::string bytes = int32Bytes(rows) + int32Bytes(static_cast<int>(history.size()));
    for (const std::string& command : history)
        bytes += stringBytes(command);
    return bytes + int32Bytes(splitter) + int32Bytes(collapsed);
}

std::unique_ptr<MainWindowState> readFrom(const std::string& bytes)
{
    auto state = std::make_unique<MainWindowState>();
    StateFile file;
    registerMainWindowSection(file, *state);
    file.read(sectionBytes("MAINWINDOW003", bytes));
    return state;
}

TEST(MainWindowStateTest, TheRecordIsWrittenInItsOrderAndReadBack)
{
    MainWindowState state;
    state.setToolbarRows(2);
    state.addCommand("lineDown();");
    state.addCommand("print( \"x\" );");
    state.setSplitter(230, true);
    StateFile file;
    registerMainWindowSection(file, state);
    const std::string bytes = file.write();
    // Commands added oldest first are written newest first, and the collapsed flag true is written
    // as 1.
    EXPECT_EQ(bytes, sectionBytes("MAINWINDOW003", record(2, {"print( \"x\" );", "lineDown();"}, 230, 1)));

    const auto back = readFrom(record(2, {"b", "a"}, 230, 1));
    EXPECT_EQ(back->toolbarRows(), 2);
    EXPECT_EQ(back->history(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(back->splitterPosition(), 230);
    EXPECT_TRUE(back->messagesCollapsed());
}

TEST(MainWindowStateTest, DamagedOrMissingFieldsKeepTheirDefaults)
{
    // A count larger than the data: no history, and nothing after it either.
    const auto damaged = readFrom(int32Bytes(2) + int32Bytes(1000) + stringBytes("x"));
    EXPECT_EQ(damaged->toolbarRows(), 2);
    EXPECT_TRUE(damaged->history().empty());
    EXPECT_EQ(damaged->splitterPosition(), MainWindowState::kDefaultSplitterPosition);
    EXPECT_FALSE(damaged->messagesCollapsed());

    // A record cut after the history.
    const auto cut = readFrom(int32Bytes(7) + int32Bytes(1) + stringBytes("a"));
    EXPECT_EQ(cut->toolbarRows(), 2);  // out of range: the nearest of 1 and 2
    EXPECT_EQ(cut->history(), std::vector<std::string>{"a"});
    EXPECT_EQ(cut->splitterPosition(), MainWindowState::kDefaultSplitterPosition);
}

TEST(MainWindowStateTest, TheHistoryKeepsTwentyCommandsNewestFirstWithoutRepeatingTheNewest)
{
    MainWindowState state;
    // addCommand answers false when the command equals the newest one, and then nothing is added.
    EXPECT_TRUE(state.addCommand("a"));
    EXPECT_FALSE(state.addCommand("a"));
    EXPECT_TRUE(state.addCommand("b"));
    EXPECT_TRUE(state.addCommand("a"));  // only the newest is compared
    EXPECT_EQ(state.history(), (std::vector<std::string>{"a", "b", "a"}));
    // The history now has 3 plus 30 entries, and only the newest kHistoryLimit are kept: c29
    // first, down to c10.
    for (int i = 0; i < 30; ++i)
        state.addCommand("c" + std::to_string(i));
    const std::vector<std::string> history = state.history();
    ASSERT_EQ(history.size(), std::size_t{MainWindowState::kHistoryLimit});
    EXPECT_EQ(history.front(), "c29");
    EXPECT_EQ(history.back(), "c10");
}

TEST(WindowPlacementTest, AWindowIsKeptOnTheScreen)
{
    const ScreenSize screen{1000, 800};
    struct Case {
        Rect window;
        Rect expected;
    };
    // More than half the width outside moves the window back: x 800 with width 600 puts 400
    // outside, over 300, so x becomes 1000 − 600 = 400. At x 500 only 100 is outside, so the width
    // is cut to 500. Heights follow the same rule.
    const Case cases[] = {
        {{10, 10, 600, 450}, {10, 10, 600, 450}},     // fits
        {{-50, -20, 600, 450}, {0, 0, 600, 450}},     // negative corner
        {{800, 10, 600, 450}, {400, 10, 600, 450}},   // more than half outside: moved
        {{500, 10, 600, 450}, {500, 10, 500, 450}},   // less than half outside: narrowed
        {{300, 10, 1400, 450}, {0, 10, 1000, 450}},   // wider than the screen
        {{10, 500, 600, 450}, {10, 500, 600, 300}},   // the same upwards: shortened
        {{10, 600, 600, 450}, {10, 350, 600, 450}},   // and moved
        {{10, 10, 600, 2000}, {10, 0, 600, 800}},     // taller than the screen
    };
    for (const Case& c : cases) {
        const Rect placed = clampToScreen(c.window, screen);
        EXPECT_EQ(placed, c.expected) << c.window.x << "," << c.window.y << " " << c.window.width << "x"
                                      << c.window.height;
    }
    // An empty ScreenSize means the screen is unknown, and only the negative x is corrected.
    EXPECT_EQ(clampToScreen({-5, 7, 3000, 3000}, {}), (Rect{0, 7, 3000, 3000}));  // screen unknown
    // The expected values agree with 800 − 10 − 450 = 340, and with a negative result (800 − 10 −
    // 900) held at 0.
    EXPECT_EQ(belowScreenTop(10, 450, screen), 340);
    EXPECT_EQ(belowScreenTop(10, 900, screen), 0);
}

}  // namespace
}  // namespace zav
