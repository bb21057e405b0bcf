// launchProcess typed into an edit control: output captured into the docked
// message window, and the Escape key ending a program that does not end by itself.

#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "commands/BuiltinCommands.h"
#include "commands/CommandQueue.h"
#include "shell/DockedErrorCollector.h"
#include "tests/support/TempDirectory.h"
#include "tests/toolkit/ToolkitEnvironment.h"
#include "view/AsciiView.h"
#include "view/CaptureTargetRegistration.h"
#include "view/LaunchCommand.h"
#include "editwindow/EditControl.h"
#include "editwindow/ViewWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace zav {
namespace {

using namespace std::string_literals;

// Builds an edit control on tool.sh in a temporary directory, together with a docked message
// window to take captured output.
class LaunchFromControlTest : public ::testing::Test {
protected:
    LaunchFromControlTest()
    {
        enterBuiltinCommands();
        registerLaunchCommand();
        buffer.notifyLoaded(false, false);  // the control runs commands once its text is there
        control.setVisible(true);
        control.viewWindow().setFocus();
        test::pump();
    }

    // Copies the docked window's text under a read access.
    std::string messages()
    {
        ReadAccess access(docked.messageBuffer());
        return docked.messageBuffer().copyText(access.slot(), 0, docked.messageBuffer().size());
    }

    test::TempDirectory directory;
    // directory is declared before buffer and buffer before control, so each is built from one
    // that already exists.
    TextBuffer buffer{directory / "tool.sh"};
    EditControl control{nullptr, buffer, 0, 0, 400, 200};
    DockedErrorCollector docked{nullptr};
};

TEST_F(LaunchFromControlTest, OutputOfTheFilesProgramLandsInTheMessageWindow)
{
    directory.write("tool.sh", "printf 'it'\"'\"'s \\\\ done\\000\\n'; printf 'oops\\n' >&2\n");
    const CaptureTargetRegistration registration(4321, [this] { return docked.control().currentView(); });
    // The last argument, 4321, is the id registered on the line above, which sends the program's
    // output to the docked window.
    control.queue().enqueueCommand("launchProcess(\"sh\", \"%f\", 1, 4321);");
    const std::string expected = "it's \\ done\0\noops\n"s;
    // First waits until at least as many bytes have arrived as expected, then compares the text
    // exactly.
    EXPECT_TRUE(test::pumpUntil([&] { return messages().size() >= expected.size(); }, 20'000));
    EXPECT_EQ(messages(), expected);
    // The message window's view follows the output to its end.
    EXPECT_TRUE(test::pumpUntil(
        [&] {
            // A wait of 0 only asks whether the message window's queue is idle, so the loop keeps
            // pumping until the cursor has reached the end.
            return docked.control().queue().waitUntilIdle(0) &&
                   docked.control().textView().getPosition() == static_cast<Position>(expected.size());
        },
        10'000));
}

TEST_F(LaunchFromControlTest, EscapeStopsWaitingForTheProgram)
{
    const std::string started = directory / "started";
    // The script leaves a marker file and then replaces the shell with a sleep of 60 seconds.
    directory.write("tool.sh", "touch '" + started + "'\nexec sleep 60\n");
    const auto begin = std::chrono::steady_clock::now();
    control.queue().enqueueCommand("launchProcess(\"sh\", \"%f\", 0, 0);");
    ASSERT_TRUE(test::pumpUntil([&] { return std::filesystem::exists(started); }, 20'000));
    // The queue is still busy once the program has started, so the command is waiting for the
    // program.
    EXPECT_FALSE(control.queue().waitUntilIdle(0));
    QTest::keyClick(control.viewWindow().clientHandle(), Qt::Key_Escape);
    EXPECT_TRUE(control.queue().waitUntilIdle(20'000));
    // Ending well under the 60 seconds of the sleep shows that Escape ended the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(30));
}

}  // namespace
}  // namespace zav
