// The installed start-up script: it runs clean, builds the menus, binds the keys a
// desktop user expects to commands that exist, and its editing functions do what
// the keys promise.

#include "commands/KeyBindingTable.h"
#include "commands/ZCommonCommands.h"
#include "menu/IdCommandTable.h"
#include "menu/MenuCommands.h"
#include "menu/MenuDefinitions.h"
#include "menu/RecentFiles.h"
#include "script/FunctionTable.h"
#include "script/ScriptModule.h"
#include "syntax/SyntaxCommands.h"
#include "tests/view/ViewTestSupport.h"
#include "view/HeadlessControl.h"

#include <gmock/gmock.h>

#include <regex>
#include <set>

namespace zav {
namespace {

using ::testing::IsEmpty;

constexpr int C = Modifier::kControl;
constexpr int S = Modifier::kShift;

class StartupScriptTest : public test::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        registerMenuCommands();
        registerSyntaxCommands();
        script = openModule(std::string(ZAV_SOURCE_DATA_DIR) + "z/startup.z", ScriptModule::Kind::File, collector, 0);
        ASSERT_FALSE(script->failed());
        EXPECT_THAT(collector.take(), IsEmpty());
        const Run started = run(commonCommands(), "startZav(); setupToolbar();");
        EXPECT_THAT(started.lines, IsEmpty());
        EXPECT_THAT(started.boxes, IsEmpty());
    }

    void TearDown() override
    {
        control.reset();
        destroyModule(std::move(script));
        ViewTest::TearDown();
    }

    // Opens the text with the cursor at the '|' in it (removed).
    void edit(std::string text)
    {
        const std::size_t cursor = text.find('|');
        text.erase(cursor, 1);
        control.reset();
        open(text);
        control = std::make_unique<HeadlessControl>(*buffer, false);
        control->run("jumpToPosition(" + std::to_string(cursor) + ");");
    }

    // Runs the command string and answers the text with the cursor as '|' and the
    // block as '[' and ']'.
    std::string go(std::string_view commands)
    {
        control->run(commands);
        EXPECT_THAT(collector.take(), IsEmpty()) << commands;
        std::string text = test::wholeText(*buffer);
        const AsciiView& view = control->textView();
        struct Mark {
            Position at;
            char sign;
        };
        std::vector<Mark> marks{{view.getPosition(), '|'}};
        if (view.hasValidBlockMark()) {
            marks.push_back({view.getBlockStart(), '['});
            marks.push_back({view.getBlockEnd(), ']'});
        }
        // From the back, so that the positions stay right; at one place the signs
        // read "[|]".
        auto rank = [](char sign) { return sign == ']' ? 0 : sign == '|' ? 1 : 2; };
        std::sort(marks.begin(), marks.end(), [&rank](const Mark& a, const Mark& b) {
            return a.at != b.at ? a.at > b.at : rank(a.sign) < rank(b.sign);
        });
        for (const Mark& mark : marks)
            text.insert(static_cast<std::size_t>(mark.at), 1, mark.sign);
        return text;
    }

    // The command string bound to one key press.
    static std::string boundTo(int modifiers, int key)
    {
        const KeyBindingTable::Match match = keyBindings().matchKey(modifiers, key);
        const std::string* command = std::get_if<std::string>(&match);
        return command ? *command : std::string("(unbound)");
    }

    std::unique_ptr<ScriptModule> script;
    std::unique_ptr<HeadlessControl> control;
};

// Every function a command string calls is a built-in command that someone
// answers or a function of a script.
void expectCallsExist(const std::string& command)
{
    static const std::regex call(R"(([A-Za-z_][A-Za-z0-9_]*)\s*\()");
    for (auto it = std::sregex_iterator(command.begin(), command.end(), call); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        const FunctionTable::EntryPtr entry = functionTable().lookUpFunction(name);
        const BuiltinCommand* builtin = findBuiltinCommand(name);
        EXPECT_TRUE(entry && (entry->body || (builtin && builtin->owner != CommandOwner::none)))
            << name << " in " << command;
    }
}

TEST_F(StartupScriptTest, BuildsTheMenusFromCommandsThatExist)
{
    const auto main = menuDefinitions().completeMainMenu();
    ASSERT_TRUE(main);
    std::vector<std::string> titles;
    for (const auto& entry : main->entries)
        titles.push_back(entry->label);
    EXPECT_THAT(titles, ::testing::ElementsAre("~File", "~Edit", "~Search", "~View", "~Macro", "~Tools", "~Window",
                                               "~Help"));
    int items = 0;
    main->forEachItem([&items](AMenuEntry& item) {
        ++items;
        const auto command = mainMenuCommands().command(item.id);
        ASSERT_TRUE(command) << item.label;
        expectCallsExist(*command);
    });
    EXPECT_GT(items, 30);

    const auto popup = menuDefinitions().completePopupMenu();
    ASSERT_TRUE(popup);
    popup->forEachItem([](AMenuEntry& item) { expectCallsExist(popupMenuCommands().command(item.id).value_or("")); });
}

TEST_F(StartupScriptTest, BindsTheKeysOfADesktopEditor)
{
    const struct {
        int modifiers;
        int key;
        const char* command;
    } keys[] = {
        {C, 'N', "newFile();"},
        {C, 'O', "openFile();"},
        {C, 'S', "saveFile();"},
        {C | S, 'S', "saveAs();"},
        {C, 'W', "closeActiveWindow();"},
        {C, 'Q', "quit();"},
        {C, 'Z', "undo();"},
        {C, 'Y', "redo();"},
        {C | S, 'Z', "redo();"},
        {C, 'X', "cutBlockToClipboard();"},
        {C, 'C', "copyBlockToClipboard();"},
        {C, 'V', "pasteBlockFromClipboard();"},
        {C, 'A', "selectAll();"},
        {C, 'F', "findText();"},
        {C, 'H', "replaceText();"},
        {0, KeyCode::kF1 + 2, "repeatFind();"},
        {S, KeyCode::kF1 + 2, "findPrevious();"},
        {C, 'G', "goToLine();"},
        {S, KeyCode::kLeft, "markLeft();"},
        {S, KeyCode::kRight, "markRight();"},
        {S, KeyCode::kUp, "markUp();"},
        {S, KeyCode::kDown, "markDown();"},
        {S, KeyCode::kHome, "markLineStart();"},
        {S, KeyCode::kEnd, "markLineEnd();"},
        {S, KeyCode::kPageUp, "markPageUp();"},
        {S, KeyCode::kPageDown, "markPageDown();"},
        {C, KeyCode::kLeft, "wordLeft();"},
        {C, KeyCode::kRight, "wordRight();"},
        {C, KeyCode::kHome, "toDocumentStart();"},
        {C, KeyCode::kEnd, "toDocumentEnd();"},
        {0, KeyCode::kTab, "tabKey();"},
        {S, KeyCode::kTab, "unindentBlock();"},
        {0, KeyCode::kInsert, "toggleInsertMode();"},
        {C | S, 'R', "toggleMacroRecord();"},
        {C | S, 'P', "recordedMacro();"},
        {C, KeyCode::kTab, "nextTab();"},
        {C | S, KeyCode::kTab, "prevTab();"},
        // These arrive as keys, not as typed characters.
        {0, KeyCode::kSpace, "insertString( \" \" );"},
        {0, KeyCode::kReturn, "newLine();"},
        {0, KeyCode::kBackspace, "backspace();"},
        {0, KeyCode::kDelete, "deleteKey();"},
    };
    for (const auto& k : keys) {
        const std::string command = boundTo(k.modifiers, k.key);
        EXPECT_EQ(command, k.command) << k.modifiers << "+" << k.key;
        expectCallsExist(command);
    }
    // The menus show the keys.
    menuDefinitions().refreshShortcuts();
    EXPECT_EQ(menuDefinitions().completeMainMenu()->find(204)->shortcut, "Ctrl+Shift+S");
}

TEST_F(StartupScriptTest, TheEditingKeysDoWhatTheyPromise)
{
    pinned.set(settings().tabsize, 4);
    const struct {
        const char* text;
        const char* commands;
        const char* expected;
    } cases[] = {
        // A line break keeps the indentation before the cursor.
        {"  \tif (x)|\nz", "newLine();", "  \tif (x)\n  \t|\nz"},
        {"  a|b", "toLineStart(); newLine();", "\n|  ab"},
        // Backspace: nothing at the start, the block when there is one.
        {"|ab", "backspace();", "|ab"},
        {"ab|c", "backspace();", "a|c"},
        {"a\n|b", "backspace();", "a|b"},
        {"one |two three", "markWordRight(); backspace();", "one |three"},
        // Shift marks from an anchor; turning back shrinks the block.
        {"ab|cdef", "markRight(); markRight(); markLeft();", "ab[c|]def"},
        {"ab|cdef", "markLeft(); markLeft(); markRight(); markRight(); markRight();", "ab[c|]def"},
        {"ab|cd\nef", "markDown(); markLineEnd();", "ab[cd\nef|]"},
        {"foo_bar baz| q", "markWordLeft(); markWordLeft();", "[|foo_bar baz] q"},
        {"ab|cd", "markRight(); charRight();", "abcd|"},
        {"x\ny|", "selectAll();", "[x\ny|]"},
        // Words: letters, digits, '_' and bytes above 127.
        {"|a1_b, \xE9t\xE9 c", "wordRight();", "a1_b, |\xE9t\xE9 c"},
        {"a1_b, \xE9t\xE9 c|", "wordLeft(); wordLeft();", "a1_b, |\xE9t\xE9 c"},
        {"one tw|o three", "deleteWordLeft();", "one |o three"},
        // Tab indents the lines of a block over several lines and keeps it over
        // them; Shift+Tab takes a level away; empty lines stay empty.
        {"a\n|b\n\nc\nd", "markDown(); markDown(); markDown(); tabKey();", "a\n[    b\n\n    c\n|]d"},
        {"a\n  |b\n\tc\n", "markDown(); markDown(); unindentBlock();", "a\n[b\nc\n|]"},
        {"a|b", "markRight(); tabKey();", "a\t|"},
        {"a|b", "tabKey();", "a\t|b"},
        // Clicks mark the word and the line.
        {"one tw|o three\nnext", "mouseDoubleClick();", "one [two|] three\nnext"},
        {"one tw|o three\nnext", "mouseTripleClick();", "[one two three\n|]next"},
    };
    for (const auto& c : cases) {
        edit(c.text);
        EXPECT_EQ(go(c.commands), c.expected) << c.text << " / " << c.commands;
    }
}

TEST_F(StartupScriptTest, RecentFilesAndLanguagesBecomeCommandsThatReadBack)
{
    recentFiles().record("/tmp/it's \"quoted\" \\ here.c");
    const Run built = run(commonCommands(), "buildMainMenu(); print(zQuote(getRecentFile(0)));");
    EXPECT_THAT(built.boxes, IsEmpty());
    EXPECT_THAT(built.lines, ::testing::ElementsAre(R"("/tmp/it's \"quoted\" \\ here.c")"));
    EXPECT_EQ(mainMenuCommands().command(251), R"(loadFile( "/tmp/it's \"quoted\" \\ here.c", 0, 1 );)");
    const auto menu = menuDefinitions().completeMainMenu();
    EXPECT_EQ(menu->find(251)->label, "~1 /tmp/it's \"quoted\" \\ here.c");
}

}  // namespace
}  // namespace zav
