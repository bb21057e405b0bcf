/*
 * Checks the about dialog's text. formatRunningTime turns a start and an end time in seconds into
 * whole days, hours and minutes. A dialog whose picture directory does not exist must still list
 * its lines, show its title and end with Return, which makes run answer 1.
 */
#include "app/Version.h"
#include "dialogs/AboutDialog.h"
#include "tests/dialogs/DialogsEnvironment.h"
#include "tests/toolkit/ToolkitEnvironment.h"

#include <gtest/gtest.h>

namespace zav {
namespace {

TEST(AboutDialogTest, TheRunningTimeCountsWholeDaysHoursAndMinutes)
{
    struct Case {
        long seconds;
        const char* text;
    };
    // Worked example: 90061 is 86400 + 3600 + 60 + 1, so one day, one hour and one minute, with
    // the last second dropped. The -5 case shows that a negative difference still prints all
    // zeros.
    const Case cases[] = {
        {0, "Time running: 0 days 0 h 0 m"},
        {59, "Time running: 0 days 0 h 0 m"},
        {90061, "Time running: 1 days 1 h 1 m"},
        {3 * 86400 + 23 * 3600 + 59 * 60 + 59, "Time running: 3 days 23 h 59 m"},
        {-5, "Time running: 0 days 0 h 0 m"},  // a clock set back
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatRunningTime(1000000, 1000000 + c.seconds), c.text) << c.seconds;
}

TEST(AboutDialogTest, ItNamesTheProgramAndEndsWithItsButton)
{
    // Without its picture it still opens.
    AboutDialog dialog(nullptr, "/nonexistent/", std::time(nullptr) - 3600);
    const std::vector<std::string> lines = dialog.lines(std::time(nullptr));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string("Zav ") + kVersion);
    EXPECT_EQ(lines[2], "Time running: 0 days 1 h 0 m");
    EXPECT_EQ(dialog.text(), "About Zav");
    // The timer fires only when an event loop runs, which is inside dialog.run, so the key press
    // reaches the dialog while it is open.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.outerHandle()));
        QTest::keyClick(dialog.outerHandle()->focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.run(), 1);
}

}  // namespace
}  // namespace zav
