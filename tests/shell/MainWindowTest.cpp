/*
 * Drives a real MainWindow through the Controller. The tests open files into tabs and scratch
 * buffers, close them with save questions, and check the layout and the command bar. They also
 * cover the placing of a replace question, reloading a changed file, stored geometry, the window
 * commands of scripts, the information bar and background loads. Each test starts from one window
 * with a scratch tab. On going, the fixture puts back the settings tests change and deletes every
 * main window still listed. Answerer answers the message boxes that would otherwise block a test.
 */
#include "shell/MainWindow.h"

#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "commands/BuiltinCommands.h"
#include "commands/CommandQueue.h"
#include "commands/ZCommonCommands.h"
#include "script/CommandString.h"
#include "script/ScriptNode.h"
#include "shell/BackgroundLoads.h"
#include "shell/Controller.h"
#include "shell/ControlRegistry.h"
#include "shell/EditorUserInterface.h"
#include "search/ViewSearchTarget.h"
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
#include "editwindow/EditControl.h"
#include "editwindow/ViewWindow.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <fstream>

namespace zav {
namespace {

// Presses a button of every message box that comes up while it lives, noting the
// texts.
class Answerer {
public:
    // The timer starts at once and runs every 10 ms for as long as the object lives.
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
        // Only a QMessageBox that is the active modal widget is answered, so other dialogs are
        // left alone.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        titles.push_back(box->windowTitle().toStdString());
        texts.push_back(box->text().toStdString());
        // When the box has no such button, Ok is clicked, so a warning that follows a Yes still
        // gets closed.
        QAbstractButton* button = box->button(press_);
        (button ? button : box->button(QMessageBox::Ok))->click();
    }

    QMessageBox::StandardButton press_;
    QTimer timer_;
};

std::string textOf(EditControl& control)
{
    TextBuffer& buffer = control.buffer();
    const ReadAccess access(buffer);
    return buffer.copyText(access.slot(), 0, buffer.size());
}

// Reads the whole file as bytes.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest()
    {
        // The static makes the registrations run once per process, although the fixture is built
        // for every test.
        static const bool commands = [] {
            enterBuiltinCommands();
            registerShellCommands();
            return true;
        }();
        (void)commands;
        window = new MainWindow("Zav", 10, 10, 600, 450);
        // Every test starts with one untouched scratch tab.
        controller().open(window, Controller::kScratchRequest, false, false, false);
        test::pump();
    }

    ~MainWindowTest() override
    {
        // These settings are process-wide, and some tests change them, so they are put back after
        // each one.
        settings().autoCloseFrameWindow.store(0);
        settings().reuseExistingBuffer.store(1);
        settings().showCommandBar.store(0);
        // The list is copied because a window that goes is taken out of mainWindows while the loop
        // is still deleting.
        for (MainWindow* left : std::vector<MainWindow*>(mainWindows().windows()))
            delete left;
        test::pump();
    }

    // Returns the id of the control showing the file. reuse chooses between showing a view the
    // file already has and opening a second one.
    int open(const std::string& name, bool reuse = true)
    {
        return controller().open(window, name, false, reuse, false);
    }

    EditControl& current() { return *window->currentControl(); }

    // Waits for the control's queue and then pumps, so the window has taken the change before the
    // test checks it.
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
    // substr(8) skips the eight characters of "*scratch", so the expected title carries whatever
    // suffix the scratch buffer got.
    EXPECT_EQ(window->text(), "Zav - *scratch" + bufferNameOf(current()).substr(8));
    const std::string file = directory.write("a.c", "int a;\n");
    const int id = open(file);
    EXPECT_GE(id, 0);
    // The untouched scratch tab gave way to the file, so there is still only one tab.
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

TEST_F(MainWindowTest, ANewScratchBufferComesBesideTheUntouchedOne)
{
    // A scratch request does not take the place of the untouched scratch tab, so a second tab
    // appears.
    open(std::string(Controller::kScratchRequest));
    EXPECT_EQ(window->tabs().count(), 2);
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
    // With reuse, the id of the view already open is returned and no tab is added.
    EXPECT_EQ(open(file, true), first);
    EXPECT_EQ(window->tabs().count(), 2);
    EXPECT_EQ(window->text(), "Zav - " + file);

    const int second = open(file, false);
    EXPECT_NE(second, first);
    ASSERT_EQ(window->tabs().count(), 3);
    // Both views show the one buffer.
    EXPECT_EQ(&controlRegistry().find(first)->control->buffer(),
              &controlRegistry().find(second)->control->buffer());
}

TEST_F(MainWindowTest, ClosingAModifiedTabAsksAndSavesOrKeepsIt)
{
    const std::string file = directory.write("a.c", "old");
    open(file);
    EditControl& control = current();
    type(control, "insertString( \"new \" );");
    {
        Answerer cancel(QMessageBox::Cancel);
        // Cancel keeps the tab, and closeControl answers false.
        EXPECT_FALSE(window->closeControl(control, true));
        ASSERT_EQ(cancel.titles.size(), 1u);
        EXPECT_EQ(cancel.texts.front(), file + " has been modified. Save the changes?");
    }
    EXPECT_EQ(window->tabs().count(), 1);
    {
        Answerer yes(QMessageBox::Yes);
        // Yes saves before closing: "new " went in at the start, giving "new old".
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
    // Two boxes come up: the save question, and then the warning that the save failed.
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
        // No closes the modified tab without saving, and the window is removed once no tabs are
        // left.
        window->closeRequested();
    }
    EXPECT_FALSE(mainWindows().contains(window));
    test::pump();  // the window destroys itself
    // The registry ends up empty, with the docked message window's control gone too.
    EXPECT_EQ(controlRegistry().size(), 0u);
}

TEST_F(MainWindowTest, WithAutoCloseTheLastTabTakesTheWindowAlong)
{
    settings().autoCloseFrameWindow.store(1);
    // With the setting on, closing the only tab also removes the window from the list.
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
    // The point is the middle of the Z box at the right end of the information bar.
    window->fireMouse(box, MouseButton::kLeft, MouseEventType::kDown);
    window->fireMouse(box, MouseButton::kLeft, MouseEventType::kUp);
    test::pump();
    EXPECT_TRUE(window->commandBar().isVisible());
    EXPECT_EQ(window->splitter().getY(), info + window->commandBar().editHeight());
    EXPECT_EQ(window->tabs().getY() + window->tabs().height(), window->height());
    // Showing the bar is stored in the settings, which the fixture turns back to 0.
    EXPECT_EQ(settings().showCommandBar.load(), 1);
}

TEST_F(MainWindowTest, TheCommandBarRunsACommandOnTheCurrentControlAndRemembersItOnce)
{
    window->focusCommandBar();
    test::pump();
    const std::size_t before = mainWindowState().history().size();
    // The same command is run twice, so the text gets two z's while the history and the combo box
    // each grow by one.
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

    // Any statement runs, not only a call of a defined function.
    window->commandBar().setText("n = 2; insertString( toString( n ) );");
    window->fireKey(&window->commandBar(), 0, KeyCode::kReturn);
    window->commandBar().fireKey(&window->commandBar(), 0, KeyCode::kReturn);
    ASSERT_TRUE(current().queue().waitUntilIdle(10'000));
    EXPECT_EQ(textOf(current()), "zz2");
}

TEST_F(MainWindowTest, AReplaceQuestionShowsItsMatchOnScreenAndKeepsClearOfIt)
{
    static const bool searching = [] {
        registerSearchCommands();
        return true;
    }();
    (void)searching;
    const EditorUserInterface asking;
    std::string text;
    for (int line = 1; line < 200; ++line)
        text += "line " + std::to_string(line) + "\n";
    open(directory.write("long.txt", text + "needle\n"));
    const ViewWindow& shown = current().viewWindow();
    const Position firstBefore = shown.windowStartLine();

    // Noted while the question is up, then answered with Escape (cancel).
    Position first = 0;
    bool asked = false;
    bool clearOfMatch = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* question = QApplication::activeModalWidget();
        if (!question || asked)
            return;
        asked = true;
        first = shown.windowStartLine();
        // The match's line is at the view's top plus (200 − first) line heights, first being the
        // line shown at the top.
        const int matchTop = shown.clientHandle()->mapToGlobal(QPoint(0, 0)).y() +
                             static_cast<int>(200 - first) * shown.lineHeight();
        const QRect box = question->frameGeometry();
        // The box must lie wholly above or wholly below that one line.
        clearOfMatch = box.bottom() < matchTop || box.top() > matchTop + shown.lineHeight();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Escape goes to the box's focused widget if it has one, otherwise to the box itself, and
        // it cancels the replace.
        QApplication::sendEvent(question->focusWidget() ? question->focusWidget() : question, &escape);
    });
    poll.start(10);
    // The question is asked through the window thread: pump while it is up.
    current().executeCommand("replaceString( \"needle\", \"pin\", \"\" );");
    ASSERT_TRUE(test::pumpUntil([&] { return asked; }));
    ASSERT_TRUE(test::pumpUntil([&] { return !QApplication::activeModalWidget(); }));
    ASSERT_TRUE(current().queue().waitUntilIdle(10'000));
    EXPECT_EQ(firstBefore, 1);
    EXPECT_LE(first, 200);
    EXPECT_GT(first + shown.windowLines(), 200);
    EXPECT_TRUE(clearOfMatch);
    // The answer was cancel, so the text is unchanged.
    EXPECT_EQ(textOf(current()), text + "needle\n");
}

TEST_F(MainWindowTest, AFileChangedOnDiskIsReloadedWhenTheUserSaysSo)
{
    const std::string file = directory.write("a.c", "one");
    open(file);
    // The file time has a resolution the test must step over.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "two";
    // The second move puts the new time clearly past the time the editor noted when it opened the
    // file.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(4));
    {
        Answerer yes(QMessageBox::Yes);
        // Gaining focus makes the window compare its files with the disk.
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
    // Deleting the window stores its geometry under "MainWindow", with the width of 600 it was
    // made with.
    delete window;
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(windowGeometry().query("MainWindow", x, y, w, h));
    EXPECT_EQ(w, 600);
    // The stored x of −40 comes back as 0, and the stored width of 500 wins over the 600 asked
    // for.
    windowGeometry().store("MainWindow", -40, 20, 500, 300);
    window = new MainWindow("Zav", 10, 10, 600, 450);
    EXPECT_EQ(window->getX(), 0);
    EXPECT_EQ(window->getWidth(), 500);
    // Cleared so the next window made does not take this geometry.
    windowGeometry().clear();
}

TEST_F(MainWindowTest, WindowCommandsFindControlsByIdAndFile)
{
    const std::string file = directory.write("a.c", "x");
    const int id = open(file);
    const int other = open(directory.write("b.c", "y"));
    test::LineCollector lines;
    // The collector gathers each printed line while it is set, and it is unset before the checks.
    setErrorCollector(&lines);
    // On the window thread the requests of the commands run at once.
    executeCommandString(commonCommands(),
                         "print(getWindowCount()); print(getWindowId(0)); print(getWindowFilename(1));"
                         "print(getWindowId(7)); print(getWindowFilename(-1));"
                         "print(getFileId(\"" + file + "\")); print(getFileId(\"nosuch.txt\"));"
                         "print(switchToControl(999)); print(switchToControl(" + std::to_string(id) + "));");
    setErrorCollector(nullptr);
    // The count takes in the docked message window, which is in the registry too.
    EXPECT_EQ(lines.take(), (std::vector<std::string>{"3", std::to_string(other), file, "-1", "", std::to_string(id),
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
    // ids[2] is the "***" request. Its tab and the file's, which replaced the scratch tab, make
    // the two tabs.
    EXPECT_EQ(ids[0], ids[1]);  // shown again, as reuseExistingBuffer says
    EXPECT_EQ(ids[0], std::to_string(controlRegistry().findByName(file)->id));
    EXPECT_NE(ids[2], ids[0]);
    EXPECT_EQ(window->tabs().count(), 2);
}

TEST_F(MainWindowTest, AScriptSwitchesTheControlItWorksOnAndMakesAnotherMainWindow)
{
    const int first = open(directory.write("a.c", ""));
    const int second = open(directory.write("b.c", ""));
    EditControl& a = *controlRegistry().find(first)->control;
    // The command runs on a, but after the switch its insertion goes to b.c.
    type(a, "switchExecutingControl( " + std::to_string(second) + " ); insertString( \"q\" );");
    EXPECT_EQ(textOf(a), "");
    EXPECT_EQ(textOf(*controlRegistry().find(second)->control), "q");

    // The new window is deleted with the rest by the fixture's destructor.
    executeCommandString(commonCommands(), "createFrameWindow();");
    ASSERT_EQ(mainWindows().windows().size(), 2u);
    MainWindow& made = *mainWindows().windows().back();
    ASSERT_EQ(made.tabs().count(), 1);
    EXPECT_TRUE(bufferNameOf(*made.currentControl()).starts_with("*scratch"));
}

TEST_F(MainWindowTest, TheInformationBarTakesItsFieldsFromAnyThreadAndShowsTheModifiedMark)
{
    InfoBarWindow& bar = window->infoBar();
    // Every field is set from another thread, and the thread is joined before they are read back.
    std::thread worker([&] {
        bar.setStatus("Line 3, column 7");
        bar.setMessage("Loading 40%");
        bar.setRecording(true);
        bar.setRunning(true);
    });
    worker.join();
    EXPECT_EQ(bar.status(), "Line 3, column 7");
    EXPECT_EQ(bar.message(), "Loading 40%");
    EXPECT_TRUE(bar.recording());
    EXPECT_TRUE(bar.running());

    // The modified tab's mark follows the buffer.
    EXPECT_FALSE(bar.modifiedMark());
    type(current(), "insertString( \"x\" );");
    // The mark is waited for by pumping, and undo takes it away again.
    EXPECT_TRUE(test::pumpUntil([&] { return bar.modifiedMark(); }));
    type(current(), "undo();");
    EXPECT_TRUE(test::pumpUntil([&] { return !bar.modifiedMark(); }));
}

TEST_F(MainWindowTest, AFileOpenedInTheBackgroundShowsWhenItsLoadEnds)
{
    std::string text;
    // 200,000 lines make a file big enough that its load goes on after open returns.
    for (int i = 0; i < 200'000; ++i)
        text += "int value_" + std::to_string(i) + " = compute(" + std::to_string(i) + ");\n";
    const std::string file = directory.write("big.c", text);
    EXPECT_GE(controller().open(window, file, true, false, false), 0);
    EXPECT_EQ(window->text(), "Zav - " + file);  // the window is there at once
    // The views of the control exist only once the load has ended.
    EXPECT_TRUE(test::pumpUntil([&] { return current().viewsCreated(); }, 30'000));
    EXPECT_EQ(textOf(current()).size(), text.size());
    type(current(), "insertString( \"x\" );");
    // The insertion goes in at the start of the loaded text.
    EXPECT_EQ(textOf(current()).substr(0, 10), "xint value");
}

TEST_F(MainWindowTest, AWindowThatGoesWhileItsFileLoadsLetsTheLoadEnd)
{
    // The window is deleted while the 20,000,000-byte file is still loading. waitForAll then lets
    // the load end without it, and no load is left running.
    const std::string file = directory.write("big.c", std::string(20'000'000, 'x'));
    controller().open(window, file, true, false, false);
    delete window;
    window = nullptr;
    backgroundLoads().waitForAll();
    EXPECT_EQ(backgroundLoads().running(), 0u);
    test::pump();
}

TEST_F(MainWindowTest, ThePreferencesCommandSaysTheDialogIsNotThereYet)
{
    // The message box is answered with Ok, and its title and text are noted.
    Answerer ok(QMessageBox::Ok);
    executeCommandString(commonCommands(), "prefsDialog();");
    ASSERT_EQ(ok.texts.size(), 1u);
    EXPECT_EQ(ok.titles.front(), "Preferences");
    EXPECT_EQ(ok.texts.front(), "The preferences dialog is not part of this version yet");
}

}  // namespace
}  // namespace zav
