// The menus of a real main window: built from the scripts' definitions, rebuilt
// when a file opens, answering the menu commands, and running the chosen item's
// command on the current tab.

#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "commands/BuiltinCommands.h"
#include "commands/ZCommonCommands.h"
#include "menu/MenuCommands.h"
#include "menu/MenuHost.h"
#include "menu/RecentFiles.h"
#include "script/CommandString.h"
#include "script/ScriptModule.h"
#include "script/TErrorCollector.h"
#include "shell/ControlRegistry.h"
#include "shell/MainWindow.h"
#include "shell/ShellCommands.h"
#include "shell/ShellMenuHost.h"
#include "state/StringTable.h"
#include "state/WindowGeometry.h"
#include "tests/support/TempDirectory.h"
#include "tests/toolkit/ToolkitEnvironment.h"
#include "view/AsciiView.h"
#include "editwindow/EditControl.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gmock/gmock.h>

namespace zav {
namespace {

using test::pumpUntil;

// The menus a start-up script would define, and its two menu hooks.
constexpr std::string_view kScript = R"(
defineMenus()
{
    beginMainMenu();
    addMenu(101, "~File", 2);
    addMenuItem(2, "~Type x", "insertString( \"x\" );", 10);
    addMenu(2, "~Recent", 3);
    addMenu(101, "~Window", 1000);
    endMainMenu();
    beginPopupMenu();
    addMenuItem(101, "~Type p", "insertString( \"p\" );", 10);
    endPopupMenu();
}
buildMainMenu()
{
    beginSubmenuUpdate(3, 1);
    addMenuItem(3, getRecentFile(0), "", 30);
}
buildWindowMenu()
{
    beginSubmenuUpdate(1000, 1);
    for (i = 0; i < getWindowCount(); i++)
        addMenuItem(1000, getWindowFilename(i), "switchToControl( " @ toString(getWindowId(i)) @ " );", 1001 + i);
}
)";

// The texts of the actions, submenus in brackets.
std::string texts(const QList<QAction*>& actions)
{
    // Joins the texts with " | " and adds each submenu's texts in brackets, in order, so the
    // "~File" menu reads "&File [&Type x | &Recent [...]]".
    std::string text;
    for (const QAction* action : actions) {
        if (!text.empty())
            text += " | ";
        text += action->text().toStdString();
        if (action->menu())
            text += " [" + texts(action->menu()->actions()) + "]";
    }
    return text;
}

// Searches every action below the widget, at any depth, skips submenu entries, and returns the
// first whose data holds the id, or nullptr.
QAction* actionWithId(QWidget* menus, int id)
{
    for (QAction* action : menus->findChildren<QAction*>())
        if (!action->menu() && action->data().isValid() && action->data().toInt() == id)
            return action;
    return nullptr;
}

// Copies the text of the buffer shown in the control's view.
std::string textOf(EditControl& control)
{
    TextBuffer& buffer = control.textView().getBuffer();
    const ReadAccess access(buffer);
    return buffer.copyText(access.slot(), 0, buffer.size());
}

class MainWindowMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The string table is loaded from the source data directory before anything else, and the
        // test stops if it cannot be loaded.
        ASSERT_TRUE(loadStringTable(std::string(ZAV_SOURCE_DATA_DIR) + "english.prp"));
        enterBuiltinCommands();
        registerMenuCommands();
        registerShellCommands();
        setMenuHost(&host);
        // The host is set before the script runs defineMenus, and the window is made only
        // afterwards, so it builds its bar from the menus already defined.
        module = openModule(kScript, ScriptModule::Kind::Text, errorCollector(), 0);
        executeCommandString(commonCommands(), "defineMenus();");
        window = new MainWindow("Zav", 10, 10, 500, 400);
    }

    void TearDown() override
    {
        // Deleting the window stores its geometry, which is cleared next. Pumping lets the work
        // the deletion posted run before the module and the host go.
        delete window;
        test::pump();
        windowGeometry().clear();  // the window stored its geometry on going
        destroyModule(std::move(module));
        setMenuHost(nullptr);
    }

    QWidget* bar() const { return window->menuBar(); }

    // The host is passed to setMenuHost by pointer, so it is reset to nullptr in TearDown before
    // the fixture is destroyed.
    ShellMenuHost host;
    std::unique_ptr<ScriptModule> module;
    MainWindow* window = nullptr;
    test::TempDirectory directory;
};

TEST_F(MainWindowMenusTest, OpeningAFileRebuildsTheMenuBarWithTheHooksMenus)
{
    const std::string path = directory.write("notes.txt", "text\n");
    // Opening the file runs the two hooks, so Recent shows the path and Window lists every control
    // by name.
    window->openInNewTab(path, false, false);
    ASSERT_TRUE(bar());
    EXPECT_EQ(recentFiles().at(0), path);
    // The docked message window is a control of the window too, the oldest one.
    EXPECT_EQ(texts(bar()->actions()),
              "&File [&Type x | &Recent [" + path + "]] | &Window [" + path + " | *messages*]");

    // The window list runs newest first, so the new scratch tab leads it.
    window->openInNewTab("*scratch-menus*", false, false);
    EXPECT_EQ(recentFiles().at(0), path);  // scratch buffers are not recent files
    EXPECT_THAT(texts(bar()->actions()), ::testing::HasSubstr("&Window [*scratch-menus* | " + path + " | *messages*]"));
}

TEST_F(MainWindowMenusTest, AChosenItemRunsItsCommandOnTheCurrentTab)
{
    EditControl& control = window->openInNewTab("*scratch-chosen*", false, false);
    QAction* item = actionWithId(bar(), 10);
    ASSERT_TRUE(item);
    // The item's command is run on the current tab, and the insertion is waited for by pumping.
    item->trigger();
    EXPECT_TRUE(pumpUntil([&] { return textOf(control) == "x"; }));
}

TEST_F(MainWindowMenusTest, TheMenuCommandsReachTheActiveWindowsMenuBar)
{
    window->openInNewTab("*scratch-checks*", false, false);
    // Item 10 is "~Type x" in the main menu, set as checked and disabled here.
    executeCommandString(commonCommands(), "checkMenuItem(10, 1); enableMenuItem(10, 0);");
    EXPECT_TRUE(actionWithId(bar(), 10)->isChecked());
    EXPECT_FALSE(actionWithId(bar(), 10)->isEnabled());
    // A rebuild forgets them until a script sets them again.
    executeCommandString(commonCommands(), "updateMainMenu();");
    EXPECT_FALSE(actionWithId(bar(), 10)->isChecked());
    EXPECT_TRUE(actionWithId(bar(), 10)->isEnabled());
}

TEST_F(MainWindowMenusTest, ThePopupMenuRunsTheChosenCommandOnItsControl)
{
    EditControl& control = window->openInNewTab("*scratch-popup*", false, false);
    // popupMenu finds the control by this registry id.
    const int id = controlRegistry().find(control)->id;
    // Scheduled before the popup is asked for: after 50 ms it sends Down and Return to the active
    // popup, choosing its one item.
    QTimer::singleShot(50, [] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_TRUE(popup);
        for (const int key : {Qt::Key_Down, Qt::Key_Return}) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(popup, &event);
        }
    });
    executeCommandString(commonCommands(), "popupMenu(" + std::to_string(id) + ", 20, 30);");
    EXPECT_TRUE(pumpUntil([&] { return textOf(control) == "p"; }));
    // An unknown control shows nothing.
    executeCommandString(commonCommands(), "popupMenu(9999, 20, 30);");
    // 9999 is not a registered id. The pump gives any popup time to appear before the check.
    test::pump(100);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace
}  // namespace zav
