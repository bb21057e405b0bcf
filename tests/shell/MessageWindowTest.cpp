// The docked message window in a main window: errors open it, the splitter's grip
// collapses it and opens it again at its height, the commands show and hide it,
// and a tool's output reaches it through its identifier.

#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "commands/BuiltinCommands.h"
#include "commands/CommandQueue.h"
#include "script/CommandString.h"
#include "script/ZErrorCollector.h"
#include "shell/DockedErrorCollector.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowState.h"
#include "shell/MessageWindowDisplay.h"
#include "shell/ShellCommands.h"
#include "shell/Splitter.h"
#include "state/EditorSettings.h"
#include "state/StringTable.h"
#include "tests/toolkit/ToolkitEnvironment.h"
#include "view/AsciiView.h"
#include "view/LaunchCommand.h"
#include "editwindow/EditControl.h"
#include "editwindow/ViewWindow.h"

#include <gtest/gtest.h>

namespace zav {
namespace {

using namespace std::string_literals;

class MessageWindowTest : public ::testing::Test {
protected:
    MessageWindowTest()
    {
        loadStringTable(std::string(ZAV_SOURCE_DATA_DIR) + "english.prp");
        enterBuiltinCommands();
        registerLaunchCommand();
        registerShellCommands();
        settings().messageWindowShown.store(0);
        mainWindowState().setSplitter(200, false);
        setErrorCollector(&messages);
        messages.setWindow(&display);
        window = new MainWindow("Zav", 10, 10, 600, 450);
        test::pump();
    }
    ~MessageWindowTest() override
    {
        delete window;
        test::pump();
        messages.setWindow(nullptr);
        setErrorCollector(nullptr);
    }

    int messageHeight() const { return window->messageArea().control().height(); }
    std::string text()
    {
        TextBuffer& buffer = messages.buffer();
        const ReadAccess access(buffer);
        return buffer.copyText(access.slot(), 0, buffer.size());
    }
    // Runs a command string as a key or menu would, on the main window's message control.
    void run(const std::string& command)
    {
        window->messageArea().control().queue().enqueueCommand(command);
        ASSERT_TRUE(window->messageArea().control().queue().waitUntilIdle(20'000));
        test::pump();
    }
    void clickGrip()
    {
        Splitter& splitter = window->splitter();
        QWidget* widget = splitter.clientHandle();
        const QPoint grip(splitter.width() / 2, splitter.height() / 2);
        QTest::mousePress(widget, Qt::LeftButton, {}, grip);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, grip);
        test::pump();
    }

    ZErrorCollector messages;
    MessageWindowDisplay display;
    MainWindow* window = nullptr;
};

TEST_F(MessageWindowTest, AnErrorOpensItAndTheGripCollapsesAndReopensIt)
{
    EXPECT_EQ(messageHeight(), 1) << "collapsed until there is something to read";
    ZCommandExecutor executor;
    executeCommandString(executor, "a = 1 b = 2;");
    EXPECT_TRUE(test::pumpUntil([&] { return messageHeight() > 1; }));
    EXPECT_EQ(text(), "<internal> (1, 2) : Missing ';'!\n");
    EXPECT_FALSE(window->splitter().collapsed());
    const int open = messageHeight();

    clickGrip();
    EXPECT_EQ(messageHeight(), 1);
    EXPECT_TRUE(window->splitter().collapsed());
    EXPECT_EQ(settings().messageWindowShown.load(), 0);
    clickGrip();
    EXPECT_EQ(messageHeight(), open) << "reopened at the height it had";
}

TEST_F(MessageWindowTest, TheCommandsShowAndHideItAndAToolWritesIntoIt)
{
    run("messageWindowDisplay(1); print(messageWindowVisible());");
    EXPECT_GT(messageHeight(), 1);
    EXPECT_EQ(settings().messageWindowShown.load(), 1);
    run("messageWindowDisplay(0); print(messageWindowVisible());");
    EXPECT_EQ(messageHeight(), 1);
    EXPECT_EQ(settings().messageWindowShown.load(), 0);
    // Output printed while collapsed is still followed: the view stands at the end.
    run("launchProcess(\"printf\", \"\\\"a'b\\\\\\\\c\\\"\", 1, getFileId(\"*messages*\"));");
    const std::string expected = "1\n0\na'b\\c"s;
    EXPECT_TRUE(test::pumpUntil([&] { return text() == expected; }, 20'000)) << text();
    run("messageWindowDisplay(1);");
    EXPECT_TRUE(test::pumpUntil([&] {
        return window->messageArea().control().queue().waitUntilIdle(0) &&
               window->messageArea().control().textView().getPosition() == static_cast<Position>(expected.size());
    }));
    // Reopened, it shows the latest lines, not just the one row it had room for.
    EXPECT_EQ(window->messageArea().control().viewWindow().windowStartLine(), 1);
}

}  // namespace
}  // namespace zav
