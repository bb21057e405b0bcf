/*
 * Tests the script commands that define the main and pop-up menus: ids bound to commands,
 * shortcuts shown on items, the window-menu and recent-file hooks, and the requests sent to a
 * MenuHost. It also tests RecentFiles ordering and its state section. The fixture registers the
 * built-in and menu commands and installs a RecordingHost that logs each request as a string.
 * render() flattens a menu tree into one line so that whole menus compare as text. Scripts run
 * through run(commonCommands(), ...), and runClean expects them to print nothing and raise no
 * error box.
 */
#include "commands/BuiltinCommands.h"
#include "commands/KeyBindingTable.h"
#include "commands/ZCommonCommands.h"
#include "menu/IdCommandTable.h"
#include "menu/MainMenu.h"
#include "menu/MenuCommands.h"
#include "menu/MenuDefinitions.h"
#include "menu/MenuHost.h"
#include "menu/RecentFiles.h"
#include "state/StateReader.h"
#include "state/StateWriter.h"
#include "tests/script/ZTestSupport.h"

#include <gmock/gmock.h>

namespace zav {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A menu as one line: items "label=id", shortcuts after a tab, separators "-",
// submenus with their entries in brackets.
std::string render(const AMenuEntry& entry)
{
    // Items and separators end the recursion; any other entry is taken as an AMenu, and its
    // entries are rendered in order, separated by spaces.
    switch (entry.type) {
    case MenuEntryType::kSeparator:
        return "-";
    case MenuEntryType::kItem:
        return entry.label + "=" + std::to_string(entry.id) + (entry.shortcut ? "\t" + *entry.shortcut : "");
    default:
        break;
    }
    std::string text = entry.label + "=" + std::to_string(entry.id) + "[";
    const auto& menu = static_cast<const AMenu&>(entry);
    for (std::size_t i = 0; i < menu.entries.size(); ++i)
        text += (i ? " " : "") + render(*menu.entries[i]);
    return text + "]";
}

std::string renderMain()
{
    const auto menu = menuDefinitions().completeMainMenu();
    // A definition not finished by endMainMenu has no complete menu and renders as "incomplete".
    return menu ? render(*menu) : "incomplete";
}

std::string renderPopup()
{
    const auto menu = menuDefinitions().completePopupMenu();
    return menu ? render(*menu) : "incomplete";
}

// Records the requests the menu commands make of the windows.
class RecordingHost : public MenuHost {
public:
    void rebuildMenuBar() override { requests.push_back("rebuild"); }
    void setMenuItemChecked(int id, bool checked) override
    {
        requests.push_back("check " + std::to_string(id) + " " + std::to_string(checked));
    }
    void setMenuItemEnabled(int id, bool enabled) override
    {
        requests.push_back("enable " + std::to_string(id) + " " + std::to_string(enabled));
    }
    void showPopupMenu(int windowObject, int x, int y) override
    {
        requests.push_back("popup " + std::to_string(windowObject) + " " + std::to_string(x) + " " +
                           std::to_string(y));
    }

    // Requests in the order they were made, such as "check 2 1"; to_string of a bool gives 0 or 1.
    std::vector<std::string> requests;
};

class MenuTest : public test::ZTest {
protected:
    void SetUp() override
    {
        test::ZTest::SetUp();
        enterBuiltinCommands();
        registerMenuCommands();
        setMenuHost(&host);
    }

    void TearDown() override
    {
        // The menu host is shared state, so it is cleared before this fixture's host is destroyed.
        setMenuHost(nullptr);
        test::ZTest::TearDown();
    }

    // Runs the script and expects no output and no error.
    void runClean(std::string_view source)
    {
        const Run result = run(commonCommands(), source);
        EXPECT_THAT(result.lines, IsEmpty()) << source;
        EXPECT_THAT(result.boxes, IsEmpty()) << source;
    }

    RecordingHost host;
};

TEST_F(MenuTest, ScriptsDescribeTheMainAndThePopupMenu)
{
    // beginSubmenuUpdate's second argument 0 keeps the submenu's entries and 1 empties it first:
    // M=1 ends with a and b after (1, 0) but only b after (1, 1).
    const struct {
        const char* script;
        const char* main;
        const char* popup = "";  // "" when the case leaves the pop-up menu alone
    } cases[] = {
        {"beginMainMenu(); addMenu(101, \"~File\", 1); addMenuItem(1, \"~Save\", \"saveFile();\", 2);"
         " addMenuSeparator(1); addMenuItem(1, \"~Quit\", \"quit();\", 3); addMenu(101, \"~Edit\", 4);"
         " endMainMenu();",
         "MAINMENU=101[~File=1[~Save=2 - ~Quit=3] ~Edit=4[]]"},
        // Submenus nest; adding at an item, a separator's id or a missing id adds nothing.
        {"beginMainMenu(); addMenu(101, \"A\", 1); addMenu(1, \"B\", 2); addMenuItem(2, \"x\", \"x();\", 3);"
         " addMenuItem(3, \"y\", \"y();\", 4); addMenu(3, \"C\", 5); addMenuSeparator(3);"
         " addMenuItem(77, \"z\", \"z();\", 6); addMenuSeparator(99); endMainMenu();",
         "MAINMENU=101[A=1[B=2[x=3]]]"},
        // The first match depth first: a submenu before its entries, each entry's
        // subtree before the next entry.
        {"beginMainMenu(); addMenu(101, \"A\", 1); addMenu(1, \"B\", 2); addMenu(101, \"C\", 2);"
         " addMenuItem(2, \"in B\", \"b();\", 9); addMenu(101, \"D\", 101); addMenuItem(101, \"root\", \"r();\", 8);"
         " endMainMenu();",
         "MAINMENU=101[A=1[B=2[in B=9]] C=2[] D=101[] root=8]"},
        // Without endMainMenu the definition stays incomplete.
        {"beginMainMenu(); addMenu(101, \"A\", 1);", "incomplete"},
        // The adding commands fill the menu of the last begin...
        {"beginMainMenu(); addMenu(101, \"M\", 1); beginPopupMenu(); addMenuItem(101, \"Save\", \"saveFile();\", 100);"
         " endPopupMenu(); endMainMenu();",
         "MAINMENU=101[M=1[]]", "POPUPMENU=101[Save=100]"},
        // ...and a submenu update returns them to the main menu, emptying the
        // submenu or adding to what it holds.
        {"beginMainMenu(); addMenu(101, \"M\", 1); addMenuItem(1, \"a\", \"a();\", 2); beginPopupMenu();"
         " beginSubmenuUpdate(1, 0); addMenuItem(1, \"b\", \"b();\", 3); endSubmenuUpdate(); endPopupMenu();"
         " endMainMenu();",
         "MAINMENU=101[M=1[a=2 b=3]]", "POPUPMENU=101[]"},
        {"beginMainMenu(); addMenu(101, \"M\", 1); addMenuItem(1, \"a\", \"a();\", 2); endMainMenu();"
         " beginSubmenuUpdate(1, 1); addMenuItem(1, \"b\", \"b();\", 3); beginSubmenuUpdate(55, 1);",
         "MAINMENU=101[M=1[b=3]]"},
        // An incomplete pop-up menu is not shown.
        {"beginMainMenu(); endMainMenu(); beginPopupMenu(); addMenuItem(101, \"x\", \"x();\", 1);",
         "MAINMENU=101[]", "incomplete"},
    };
    // The cases share the global definitions; each script starts with beginMainMenu, which drops
    // the previous case's menu, as the case after the incomplete one shows.
    for (const auto& c : cases) {
        runClean(c.script);
        EXPECT_EQ(renderMain(), c.main) << c.script;
        // An empty expected pop-up skips the pop-up check.
        if (*c.popup) {
            EXPECT_EQ(renderPopup(), c.popup) << c.script;
        }
    }
}

TEST_F(MenuTest, AnIdBoundAgainRunsItsNewCommandInEveryEntry)
{
    runClean("beginMainMenu(); addMenu(101, \"M\", 1); addMenuItem(1, \"one\", \"one();\", 500);"
             " addMenuItem(1, \"two\", \"two();\", 500); endMainMenu();"
             " beginPopupMenu(); addMenuItem(101, \"p\", \"p();\", 500); endPopupMenu();");
    // The second item with id 500 rebinds it, so both main-menu entries run "two();", while the
    // pop-up's binding of 500 stays separate.
    EXPECT_EQ(mainMenuCommands().command(500), "two();");
    EXPECT_EQ(popupMenuCommands().command(500), "p();");
    EXPECT_EQ(mainMenuCommands().command(501), std::nullopt);
    // An add that finds no submenu binds nothing.
    runClean("beginMainMenu(); addMenuItem(42, \"lost\", \"lost();\", 502); endMainMenu();");
    EXPECT_EQ(mainMenuCommands().command(502), std::nullopt);
}

TEST_F(MenuTest, AnIncompleteMainMenuGivesWayToTheBuiltinOne)
{
    // The hook fills the built-in Window menu, id 104, with one item.
    const test::ScopedModule hooks("buildWindowMenu() { addMenuItem(104, \"*scratch*\", \"w();\", 1001); }");
    // Binding saveFile makes the built-in Save item show this key.
    keyBindings().bindKey("Ctrl+Shift+F7", "saveFile();");
    runClean("beginMainMenu(); addMenu(101, \"Mine\", 1);");
    const auto menu = currentMainMenu();
    EXPECT_EQ(render(*menu), "MAINMENU=101[~File=103[~Open...=105 ~Save=106\tCtrl+Shift+F7 - ~Quit...=107]"
                             " ~Window=104[*scratch*=1001]]");
    // The built-in menu replaced the definition and is complete now.
    EXPECT_EQ(renderMain(), render(*menu));
    // Without the start-up script's functions its items call built-in commands.
    for (const int id : {105, 106, 107}) {
        // Any built-in command name that appears in an item's command has to exist.
        const std::string command = mainMenuCommands().command(id).value_or("");
        for (const char* name : {"loadDialog", "loadFile", "saveFile", "closeFrameWindow"}) {
            if (command.find(name) != std::string::npos) {
                ASSERT_TRUE(findBuiltinCommand(name)) << name;
            }
        }
        EXPECT_EQ(command.find("openFile"), std::string::npos);
        EXPECT_EQ(command.find("quit"), std::string::npos);
    }
}

TEST_F(MenuTest, ItemsShowTheKeysBoundToTheirCommands)
{
    keyBindings().bindKey("Ctrl+Shift+F1", "menuTestHelp();");
    keyBindings().bindKey("Escape", "menuTestStop();");
    keyBindings().bindKey("Ctrl+K-Ctrl+B", "menuTestMark();");
    runClean("beginMainMenu(); addMenu(101, \"M\", 1); addMenuItem(1, \"Help\", \"menuTestHelp();\", 2);"
             " addMenuItem(1, \"Stop\", \"menuTestStop();\", 3); addMenu(1, \"Sub\", 4);"
             " addMenuItem(4, \"Mark\", \"menuTestMark();\", 5); addMenuItem(4, \"Free\", \"menuTestFree();\", 6);"
             " endMainMenu();");
    // Shortcuts are filled in here, after both the bindings and the menu exist: Escape shows as
    // ESC, a two-key sequence keeps its dash, and the unbound Free item gets none.
    menuDefinitions().refreshShortcuts();
    EXPECT_EQ(renderMain(), "MAINMENU=101[M=1[Help=2\tCtrl+Shift+F1 Stop=3\tESC Sub=4[Mark=5\tCtrl+K-Ctrl+B Free=6]]]");
}

TEST_F(MenuTest, TheWindowMenuIsRebuiltByItsHookWithItsShortcuts)
{
    keyBindings().bindKey("Ctrl+F11", "menuTestWindowOne();");
    keyBindings().bindKey("Ctrl+F12", "menuTestOutside();");
    const test::ScopedModule hooks(
        "buildWindowMenu() { beginSubmenuUpdate(1000, 1); addMenuItem(1000, \"one\", \"menuTestWindowOne();\", 1001);"
        " endSubmenuUpdate(); }");
    runClean("beginMainMenu(); addMenu(101, \"W\", 1000); addMenu(101, \"Other\", 2);"
             " addMenuItem(2, \"out\", \"menuTestOutside();\", 3); endMainMenu();");
    // The hook empties submenu 1000 before adding, so two rebuilds still leave one item; only that
    // item gets its shortcut, and "out" stays without Ctrl+F12.
    rebuildWindowMenu();
    rebuildWindowMenu();
    EXPECT_EQ(renderMain(), "MAINMENU=101[W=1000[one=1001\tCtrl+F11] Other=2[out=3]]");
}

TEST_F(MenuTest, OpeningAFileRecordsItAndRunsTheMenuHooks)
{
    const test::ScopedModule hooks(
        "buildMainMenu() { beginSubmenuUpdate(7, 1); addMenuItem(7, getRecentFile(0), \"r();\", 8); }");
    runClean("beginMainMenu(); addMenu(101, \"Recent\", 7); endMainMenu();");
    // Records the file first, so the buildMainMenu hook finds it as recent file 0.
    updateMenusForOpenedFile("/tmp/menu-test-a.c");
    EXPECT_EQ(renderMain(), "MAINMENU=101[Recent=7[/tmp/menu-test-a.c=8]]");
    EXPECT_EQ(recentFiles().at(0), "/tmp/menu-test-a.c");
}

TEST_F(MenuTest, ChecksAndEnablesReachTheMenuBarOnlyForKnownIds)
{
    runClean("beginMainMenu(); addMenu(101, \"M\", 1); addMenuItem(1, \"a\", \"a();\", 2); endMainMenu();"
             " checkMenuItem(2, 1); enableMenuItem(2, 0); checkMenuItem(3, 1); enableMenuItem(3, 1);"
             " updateMainMenu(); popupMenu(17, 30, 40);");
    // Id 3 is in no menu, so its check and enable never reach the host; updateMainMenu asks for a
    // rebuild, and popupMenu passes its three numbers on.
    EXPECT_THAT(host.requests, ElementsAre("check 2 1", "enable 2 0", "rebuild", "popup 17 30 40"));
    const auto menu = menuDefinitions().completeMainMenu();
    EXPECT_EQ(menu->find(2)->checked, 1);
    EXPECT_EQ(menu->find(2)->enabled, 0);
}

TEST_F(MenuTest, ArgumentsAreChecked)
{
    const struct {
        const char* script;
        const char* box;
    } cases[] = {
        {"addMenu(\"101\", \"x\", 1);", "Argument of the wrong type in addMenu"},
        {"addMenuItem(101, \"x\", 5, 1);", "Argument of the wrong type in addMenuItem"},
        {"checkMenuItem(1);", "Wrong number of arguments or missing argument in checkMenuItem"},
        {"popupMenu(1, 2, \"3\");", "Argument of the wrong type in popupMenu"},
        {"getRecentFile(\"0\");", "Argument of the wrong type in getRecentFile"},
    };
    for (const auto& c : cases)
        EXPECT_THAT(run(commonCommands(), c.script).boxes, ElementsAre(std::string("Script error: ") + c.box))
            << c.script;
    // A failing call sends nothing to the host.
    EXPECT_THAT(host.requests, IsEmpty());
}

TEST(RecentFilesTest, KeepsEachFileOnceNewestFirstWithoutScratchBuffers)
{
    RecentFiles files;
    for (const char* name : {"a.c", "b.c", "*scratch0*", "a.c", "A.c"})
        files.record(name);
    // Three names remain: the scratch name is dropped, a.c moves to the front again rather than
    // appearing twice, and A.c counts as a different file.
    EXPECT_EQ(files.count(), 3u);
    EXPECT_EQ(files.at(0), "A.c");
    EXPECT_EQ(files.at(1), "a.c");
    EXPECT_EQ(files.at(2), "b.c");
    // An index past the end gives no file.
    EXPECT_EQ(files.at(3), std::nullopt);
}

TEST(RecentFilesTest, TheStateSectionKeepsTheListAndSurvivesDamage)
{
    RecentFiles files;
    files.record("old.txt");
    files.record("/home/u/new file.c");
    StateWriter out;
    files.write(out);
    // The count, then per file its length with the terminator and its bytes.
    EXPECT_EQ(out.bytes(), std::string("\x02\0\0\0\x13\0\0\0/home/u/new file.c\0\x08\0\0\0old.txt\0", 39));

    RecentFiles read;
    StateReader in(out.bytes());
    // The list read back keeps the written order, newest first.
    read.read(in);
    EXPECT_EQ(read.count(), 2u);
    EXPECT_EQ(read.at(0), "/home/u/new file.c");
    EXPECT_EQ(read.at(1), "old.txt");

    const struct {
        std::string bytes;
        std::size_t kept;
    } damaged[] = {
        {out.bytes().substr(0, 20), 0},                               // cut inside the first name
        {out.bytes().substr(0, 31), 1},                               // cut inside the second
        {std::string("\x02\0\0\0\0\0\0\0", 8) + out.bytes().substr(4), 0},  // a zero length
        {std::string("\xff\xff\xff\x7f", 4) + out.bytes().substr(4), 0},   // an impossible count
    };
    // A section cut short keeps only the files that stand whole before the cut, and a zero length
    // or an impossible count keeps none.
    for (const auto& d : damaged) {
        RecentFiles partial;
        StateReader damagedIn(d.bytes);
        partial.read(damagedIn);
        EXPECT_EQ(partial.count(), d.kept);
    }
}

TEST_F(MenuTest, ScriptsReadTheRecentFiles)
{
    recentFiles().record("menu-test-recent.c");
    // The out-of-range indexes 9999 and -1 give empty strings, so the brackets print with nothing
    // between them, and a true comparison prints 1.
    const Run result =
        run(commonCommands(), "print(getRecentFile(0)); print(\"[\" @ getRecentFile(9999) @ getRecentFile(-1) @ \"]\");"
                              " print(getRecentFilesCount() > 0);");
    EXPECT_THAT(result.lines, ElementsAre("menu-test-recent.c", "[]", "1"));
}

}  // namespace
}  // namespace zav
