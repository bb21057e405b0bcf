#include "shell/MainWindow.h"

#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "commands/BuiltinCommands.h"
#include "commands/CommandQueue.h"
#include "commands/ZCommonCommands.h"
#include "script/CommandString.h"
#include "script/ScriptNode.h"
#include "shell/Controller.h"
#include "shell/ControlRegistry.h"
#include "shell/InfoBarWindow.h"
#include "shell/MainWindowList.h"
#include "shell/MainWindowState.h"
#include "shell/ShellCommands.h"
#include "shell/Splitter.h"
#include "state/EditorSettings.h"
#include "state/WindowGeometry.h"
#include "script/TErrorCollector.h"
#include "tests/script/ZTestSupport.h"
#include "tests/support/TempDirectory.h"
#include "tests/toolkit/ToolkitEnvironment.h"
#include "toolkit/Notebook.h"
#include "toolkit/SComboBox.h"
#include "view/AsciiView.h"
#include "view/window/EditControl.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zav {
namespace {

// Presses a button of every message box that comes up while it lives, noting the
// texts.
class Answerer {
public:
    explicit Answerer(QMessageBox::StandardButton press) : press_(press)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tryAnswer(); });
        timer_.start(10);
    }

    std::vector<std::string> titles;
    std::vector<std::string> texts;

private:
    void tryAnswer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        titles.push_back(box->windowTitle().toStdString());
        texts.push_back(box->text().toStdString());
        QAbstractButton* button = box->button(press_);
        (button ? button : box->button(QMessageBox::Ok))->click();
    }

    QMessageBox::StandardButton press_;
    QTimer timer_;
};

std::string textOf(EditControl& control)
{
    TextBuffer& buffer = control.textView().getBuffer();
    const ReadAccess access(buffer);
    return buffer.copyText(access.slot(), 0, buffer.size());
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest()
    {
        static const bool commands = [] {
            enterBuiltinCommands();
            registerShellCommands();
            return true;
        }();
        (void)commands;
        window = new MainWindow("Zav", 10, 10, 600, 450);
        controller().open(window, Controller::kScratchRequest, false, false, false);
        test::pump();
    }

    ~MainWindowTest() override
    {
        settings().autoCloseFrameWindow.store(0);
        settings().reuseExistingBuffer.store(1);
        settings().showCommandBar.store(0);
        for (MainWindow* left : std::vector<MainWindow*>(mainWindows().windows()))
            delete left;
        test::pump();
    }

    int open(const std::string& name, bool reuse = true)
    {
        return controller().open(window, name, false, reuse, false);
    }

    EditControl& current() { return *window->currentControl(); }

    void type(EditControl& control, const std::string& command)
    {
        control.executeCommand(command);
        ASSERT_TRUE(control.queue().waitUntilIdle(10'000));
        test::pump();
    }

    test::TempDirectory directory;
    MainWindow* window = nullptr;
};

TEST_F(MainWindowTest, TheFirstFileReplacesTheUntouchedScratchBufferAndNamesTheWindow)
{
    EXPECT_EQ(window->tabs().count(), 1);
    EXPECT_EQ(window->text(), "Zav - *scratch" + bufferNameOf(current()).substr(8));
    const std::string file = directory.write("a.c", "int a;\n");
    const int id = open(file);
    EXPECT_GE(id, 0);
    ASSERT_EQ(window->tabs().count(), 1);
    EXPECT_EQ(textOf(current()), "int a;\n");
    EXPECT_EQ(window->text(), "Zav - " + file);
    EXPECT_EQ(window->tabs().tab(0).label, "a.c");

    // A second file gets a tab of its own; switching tabs names the window again.
    const std::string other = directory.write("b.txt", "b");
    open(other);
    EXPECT_EQ(window->tabs().count(), 2);
    EXPECT_EQ(window->text(), "Zav - " + other);
    window->prevTab();
    EXPECT_EQ(window->text(), "Zav - " + file);
}

TEST_F(MainWindowTest, AModifiedScratchBufferStays)
{
    type(current(), "insertString( \"notes\" );");
    open(directory.write("a.c", "x"));
    EXPECT_EQ(window->tabs().count(), 2);
    // The modified tab's label is coloured.
    EXPECT_EQ(window->tabs().tab(0).colour, MainWindow::kModifiedTabColour);
    EXPECT_EQ(window->tabs().tab(1).colour, MainWindow::kNormalTabColour);
}

TEST_F(MainWindowTest, AFileOpenAlreadyIsShownOrOpenedInASecondViewByTheReuseFlag)
{
    const std::string file = directory.write("a.c", "x");
    const int first = open(file);
    open(directory.write("b.c", "y"));
    EXPECT_EQ(open(file, true), first);
    EXPECT_EQ(window->tabs().count(), 2);
    EXPECT_EQ(window->text(), "Zav - " + file);

    const int second = open(file, false);
    EXPECT_NE(second, first);
    ASSERT_EQ(window->tabs().count(), 3);
    // Both views show the one buffer.
    EXPECT_EQ(&controlRegistry().find(first)->control->textView().getBuffer(),
              &controlRegistry().find(second)->control->textView().getBuffer());
}

TEST_F(MainWindowTest, ClosingAModifiedTabAsksAndSavesOrKeepsIt)
{
    const std::string file = directory.write("a.c", "old");
    open(file);
    EditControl& control = current();
    type(control, "insertString( \"new \" );");
    {
        Answerer cancel(QMessageBox::Cancel);
        EXPECT_FALSE(window->closeControl(control, true));
        ASSERT_EQ(cancel.titles.size(), 1u);
        EXPECT_EQ(cancel.texts.front(), file + " has been modified. Save the changes?");
    }
    EXPECT_EQ(window->tabs().count(), 1);
    {
        Answerer yes(QMessageBox::Yes);
        EXPECT_TRUE(window->closeControl(control, true));
    }
    EXPECT_EQ(fileBytes(file), "new old");
    // The last tab gave way to a scratch buffer.
    ASSERT_EQ(window->tabs().count(), 1);
    EXPECT_TRUE(bufferNameOf(current()).starts_with("*scratch"));
}

TEST_F(MainWindowTest, ASaveThatFailsWhileClosingWarnsAndKeepsTheTab)
{
    const std::string file = directory.write("a.c", "old");
    open(file);
    type(current(), "insertString( \"x\" );");
    // A directory now stands where the file was: nothing can be written there.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    Answerer yes(QMessageBox::Yes);
    EXPECT_FALSE(window->closeControl(current(), true));
    ASSERT_EQ(yes.texts.size(), 2u);
    EXPECT_EQ(yes.texts.back(), "The file was not saved");
    EXPECT_EQ(window->tabs().count(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST_F(MainWindowTest, ClosingEveryTabStopsAtARefusalAndOtherwiseRemovesTheWindow)
{
    open(directory.write("a.c", "a"));
    open(directory.write("b.c", "b"));
    type(current(), "insertString( \"x\" );");
    {
        Answerer cancel(QMessageBox::Cancel);
        EXPECT_FALSE(window->closeRequested());
    }
    EXPECT_EQ(window->tabs().count(), 1);  // a.c closed, b.c refused
    EXPECT_TRUE(mainWindows().contains(window));
    {
        Answerer no(QMessageBox::No);
        window->closeRequested();
    }
    EXPECT_FALSE(mainWindows().contains(window));
    test::pump();  // the window destroys itself
    EXPECT_EQ(controlRegistry().size(), 0u);
}

TEST_F(MainWindowTest, WithAutoCloseTheLastTabTakesTheWindowAlong)
{
    settings().autoCloseFrameWindow.store(1);
    EXPECT_TRUE(window->closeControl(current(), true));
    EXPECT_TRUE(mainWindows().empty());
    test::pump();
}

TEST_F(MainWindowTest, TheLayoutStacksInfoBarCommandBarSplitterAndTabs)
{
    const int info = window->infoBar().barHeight();
    EXPECT_EQ(window->infoBar().getY(), 0);
    EXPECT_EQ(window->infoBar().width(), window->width() - MainWindow::kBoxWidth);
    // The message window is closed: the splitter sits on the information bar.
    EXPECT_EQ(window->splitter().getY(), info);
    EXPECT_EQ(window->tabs().getY(), info + Splitter::kHeight);
    EXPECT_EQ(window->tabs().getY() + window->tabs().height(), window->height());
    EXPECT_FALSE(window->commandBar().isVisible());

    // A click in the Z box shows the command bar below the splitter.
    const Point box{window->width() - MainWindow::kBoxWidth / 2, info / 2};
    window->fireMouse(box, MouseButton::kLeft, MouseEventType::kDown);
    window->fireMouse(box, MouseButton::kLeft, MouseEventType::kUp);
    test::pump();
    EXPECT_TRUE(window->commandBar().isVisible());
    EXPECT_EQ(window->splitter().getY(), info + window->commandBar().editHeight());
    EXPECT_EQ(window->tabs().getY() + window->tabs().height(), window->height());
    EXPECT_EQ(settings().showCommandBar.load(), 1);
}

TEST_F(MainWindowTest, TheCommandBarRunsACommandOnTheCurrentControlAndRemembersItOnce)
{
    window->focusCommandBar();
    test::pump();
    const std::size_t before = mainWindowState().history().size();
    for (int i = 0; i < 2; ++i) {
        window->commandBar().setText("insertString( \"z\" );");
        window->fireKey(&window->commandBar(), 0, KeyCode::kReturn);
        window->commandBar().fireKey(&window->commandBar(), 0, KeyCode::kReturn);
    }
    ASSERT_TRUE(current().queue().waitUntilIdle(10'000));
    EXPECT_EQ(textOf(current()), "zz");
    EXPECT_EQ(mainWindowState().history().size(), before + 1);
    EXPECT_EQ(mainWindowState().history().front(), "insertString( \"z\" );");
    EXPECT_EQ(window->commandBar().count(), static_cast<int>(before) + 1);
}

TEST_F(MainWindowTest, AFileChangedOnDiskIsReloadedWhenTheUserSaysSo)
{
    const std::string file = directory.write("a.c", "one");
    open(file);
    // The file time has a resolution the test must step over.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "two";
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(4));
    {
        Answerer yes(QMessageBox::Yes);
        window->focusChanged(true);
        ASSERT_EQ(yes.texts.size(), 1u);
        EXPECT_EQ(yes.texts.front(), file + " was changed by another program. Reload it?");
    }
    EXPECT_TRUE(test::pumpUntil([&] { return textOf(current()) == "two"; }));
    // Asked once: the next focus gain is quiet.
    Answerer none(QMessageBox::Yes);
    window->focusChanged(true);
    EXPECT_TRUE(none.texts.empty());
}

TEST_F(MainWindowTest, TheGeometryIsStoredWhenTheWindowGoesAndClampedWhenTaken)
{
    delete window;
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(windowGeometry().query("MainWindow", x, y, w, h));
    EXPECT_EQ(w, 600);
    windowGeometry().store("MainWindow", -40, 20, 500, 300);
    window = new MainWindow("Zav", 10, 10, 600, 450);
    EXPECT_EQ(window->getX(), 0);
    EXPECT_EQ(window->getWidth(), 500);
    windowGeometry().clear();
}

TEST_F(MainWindowTest, WindowCommandsFindControlsByIdAndFile)
{
    const std::string file = directory.write("a.c", "x");
    const int id = open(file);
    const int other = open(directory.write("b.c", "y"));
    test::LineCollector lines;
    setErrorCollector(&lines);
    // On the window thread the requests of the commands run at once.
    executeCommandString(commonCommands(),
                         "print(getWindowCount()); print(getWindowId(0)); print(getWindowFilename(1));"
                         "print(getWindowId(7)); print(getWindowFilename(-1));"
                         "print(getFileId(\"" + file + "\")); print(getFileId(\"nosuch.txt\"));"
                         "print(switchToControl(999)); print(switchToControl(" + std::to_string(id) + "));");
    setErrorCollector(nullptr);
    EXPECT_EQ(lines.take(), (std::vector<std::string>{"2", std::to_string(other), file, "-1", "", std::to_string(id),
                                                      "-1", "0", "1"}));
    EXPECT_EQ(window->currentControl(), controlRegistry().find(id)->control);
}

TEST_F(MainWindowTest, LoadFileOpensThroughTheControllerAndAnswersTheId)
{
    const std::string file = directory.write("a.c", "x");
    test::LineCollector lines;
    setErrorCollector(&lines);
    executeCommandString(commonCommands(), "print(loadFile(\"" + file + "\", 0, 1)); print(loadFile(\"" + file +
                                               "\", 1, 0)); print(loadFile(\"***\", 0, 0));");
    setErrorCollector(nullptr);
    const std::vector<std::string> ids = lines.take();
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], ids[1]);  // shown again, as reuseExistingBuffer says
    EXPECT_EQ(ids[0], std::to_string(controlRegistry().findByName(file)->id));
    EXPECT_NE(ids[2], ids[0]);
    EXPECT_EQ(window->tabs().count(), 2);
}

}  // namespace
}  // namespace zav
