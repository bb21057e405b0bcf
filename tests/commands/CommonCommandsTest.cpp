/*
 * Runs short scripts against commonCommands(), the shared executor, and compares what print()
 * wrote and which message boxes came up. Each Case pairs a script with its expected lines and at
 * most one "Script error: " box, and expectRuns checks the cases one by one. The module fixture
 * also clears the functions and modules its scripts add, because the function table and module
 * list outlive each run.
 */
#include "commands/ZCommonCommands.h"

#include "commands/BuiltinCommands.h"
#include "platform/Directories.h"
#include "script/FunctionTable.h"
#include "script/MessageWindow.h"
#include "script/ModuleList.h"
#include "script/ZErrorCollector.h"
#include "buffer/BufferAccess.h"
#include "state/EditorSettings.h"
#include "tests/script/ZTestSupport.h"
#include "tests/support/TempDirectory.h"

#include <gmock/gmock.h>

namespace zav {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct Case {
    std::string source;
    std::vector<std::string> lines;
    std::string box = {};  // the text after "Script error: "
};

class CommonCommandsTest : public test::ZTest {
protected:
    void SetUp() override
    {
        test::ZTest::SetUp();
        enterBuiltinCommands();
    }

    // Each case is checked on its own, with its source attached to any failure. The boxes must be
    // none, or exactly the one expected.
    void expectRuns(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            const Run result = run(commonCommands(), c.source);
            EXPECT_THAT(result.lines, ElementsAreArray(c.lines)) << c.source;
            if (c.box.empty())
                EXPECT_THAT(result.boxes, ElementsAre()) << c.source;
            else
                EXPECT_THAT(result.boxes, ElementsAre("Script error: " + c.box)) << c.source;
        }
    }
};

// toInt reads a leading number past spaces, so "12abc" gives 12 and "x" gives 0. charToString
// returns a string as it is and gives "" for 0. stringToChar takes the first byte unsigned ("\xE9"
// gives 233), passes integers through and gives 0 for "".
TEST_F(CommonCommandsTest, AnswersTheValueCommands)
{
    expectRuns({
        {"print(length(\"abc\")); print(length([1, [2, 3]])); print(length(\"\"));", {"3", "2", "0"}},
        {"print(length(5));", {}, "Argument of the wrong type in length"},
        {"print(toInt(\"12abc\")); print(toInt(\" -5\")); print(toInt(7)); print(toInt(\"x\"));",
         {"12", "-5", "7", "0"}},
        {"print(toInt([1]));", {}, "Argument of the wrong type in toInt"},
        {"print(toString(42) @ \"!\"); print(isString(toString(\"s\")));", {"42!", "1"}},
        {"print(charToString(65)); print(charToString(\"xy\")); print(length(charToString(0)));", {"A", "xy", "0"}},
        {"print(stringToChar(\"AB\")); print(stringToChar(\"\")); print(stringToChar(9)); print(stringToChar(\"\xE9\"));",
         {"65", "0", "9", "233"}},
        {"print(isInteger(1)); print(isInteger(\"1\")); print(isString(\"\")); print(isString([]));",
         {"1", "0", "1", "0"}},
        {"print(isInteger());", {}, "Wrong number of arguments or missing argument in isInteger"},
    });
}

// Counts past the end are clamped, so rightString("hi", 5) gives "hi". midString counts its start
// from 0, and negative values or a start at the end give "". Case mapping also takes character
// codes and leaves 300 as it is. Bytes above 127 map in the pairs listed, and "\xDF" has no
// partner, so it stays.
TEST_F(CommonCommandsTest, AnswersTheTextCommands)
{
    expectRuns({
        {"print(rightString(\"hello\", 2)); print(leftString(\"hi\", 5)); print(midString(\"hello\", 1, 3));",
         {"lo", "hi", "ell"}},
        {"print(rightString(\"hi\", 5)); print(leftString(\"hello\", 0) @ \"|\"); print(midString(\"hello\", 3, 9));",
         {"hi", "|", "lo"}},
        {"print(leftString(\"hi\", -1) @ rightString(\"hi\", -1) @ midString(\"hi\", 0, -1) @ \"|\");", {"|"}},
        {"print(midString(\"abc\", 3, 1) @ midString(\"abc\", -1, 2) @ \"|\");", {"|"}},
        {"print(leftString(5, 1));", {}, "Argument of the wrong type in leftString"},
        {"print(midString(\"abc\", \"1\", 1));", {}, "Argument of the wrong type in midString"},
        {"print(toUpper(97)); print(toLower(65)); print(toUpper(\"abc1\")); print(toLower(\"ABC\"));",
         {"65", "97", "ABC1", "abc"}},
        {"print(toUpper(\"\xE9t\xE9 \x9A\xFF\xDF\")); print(toLower(\"\xC9T\xC9 \x8A\x9F\")); print(toUpper(300));",
         {"\xC9T\xC9 \x8A\x9F\xDF", "\xE9t\xE9 \x9A\xFF", "300"}},
        {"print(toUpper([1]));", {}, "Argument of the wrong type in toUpper"},
    });
}

// getTime passes plain text through and caps long results: three 19-character stamps and two
// spaces make 59 characters, yet 49 are expected. Through "?", a wildcard also reaches the dot
// file.
TEST_F(CommonCommandsTest, FormatsTheTimeAndFindsFiles)
{
    test::TempDirectory directory;
    directory.write("a.txt");
    directory.write(".hidden");
    const std::string dir = directory.path();
    expectRuns({
        {"t = getTime(\"%Y\"); print(length(t)); print(toInt(t) >= 2024);", {"4", "1"}},
        {"print(length(getTime(\"%Y-%m-%d %H:%M:%S %Y-%m-%d %H:%M:%S %Y-%m-%d %H:%M:%S\")));", {"49"}},
        {"print(getTime(\"\") @ \"|\"); print(getTime(\"plain\"));", {"|", "plain"}},
        {"print(getTime(5));", {}, "Argument of the wrong type in getTime"},
        {"print(fileExists(\"" + dir + "a.txt\")); print(fileExists(\"" + dir + "*.txt\"));", {"1", "1"}},
        {"print(fileExists(\"" + dir + "b.txt\")); print(fileExists(\"" + dir + "*.c\"));", {"0", "0"}},
        {"print(fileExists(\"" + dir + ".hid?en\"));", {"1"}},
    });
}

// print returns its argument, so x gets 1. debug() prints one count, which must be above 0.
TEST_F(CommonCommandsTest, PrintsOutputAndTheLiveNodeCount)
{
    expectRuns({
        {"print(\"it's\"); print(-3); x = print(1); print(x);", {"it's", "-3", "1", "1"}},
        {"print([1]);", {}, "Argument of the wrong type in print"},
    });
    const Run result = run(commonCommands(), "debug();");
    ASSERT_EQ(result.lines.size(), 1u);
    EXPECT_GT(std::stol(result.lines[0]), 0);
}

// The first three names are unknown to commonCommands(). loadFile is known, so its missing
// arguments are reported instead.
TEST_F(CommonCommandsTest, ReportsCommandsThatNoExecutorAnswered)
{
    expectRuns({
        {"insertString(\"x\");", {}, "Unknown function insertString"},
        {"QP();", {}, "Unknown function QP"},
        {"addMenu(1, \"File\", 2);", {}, "Unknown function addMenu"},
        {"loadFile(\"a.txt\");", {}, "Wrong number of arguments or missing argument in loadFile"},
    });
}

// Values may come as strings or integers. An unknown name reads 0, and its updates are ignored
// even with an array. An array for a known name, or a name that is not a string, is a type error.
// tabsize ends at 8 again.
TEST_F(CommonCommandsTest, ReadsAndChangesSettingsByName)
{
    expectRuns({
        {"print(getSetting(\"tabsize\")); updateSetting(\"tabsize\", \"4\"); print(getSetting(\"tabsize\"));",
         {"8", "4"}},
        {"updateSetting(\"tabsize\", 8); print(getSetting(\"tabsize\")); print(getSetting(\"nosuch\"));", {"8", "0"}},
        {"updateSetting(\"nosuch\", 1); updateSetting(\"nosuch\", [1]); print(\"quiet\");", {"quiet"}},
        {"print(isString(getSetting(\"standarddelim\"))); print(getSetting(\"sectionPulldown\"));", {"1", "15"}},
        {"updateSetting(\"tabsize\", [1]);", {}, "Argument of the wrong type in updateSetting"},
        {"getSetting(1);", {}, "Argument of the wrong type in getSetting"},
        {"updateSetting(2, 1);", {}, "Argument of the wrong type in updateSetting"},
    });
    EXPECT_EQ(settings().tabsize.load(), 8);
}

TEST_F(CommonCommandsTest, NamesScratchBuffersAndTheProgramDirectory)
{
    Directories::setProgramFile("/opt/zav/zav");
    const Run result = run(commonCommands(), "print(getScratchName()); print(getScratchName()); print(getZavDir());");
    ASSERT_EQ(result.lines.size(), 3u);
    EXPECT_THAT(result.lines[0], ::testing::MatchesRegex("\\*scratch[0-9]+\\*"));
    EXPECT_NE(result.lines[0], result.lines[1]);
    EXPECT_EQ(result.lines[2], "/opt/zav");
}

TEST_F(CommonCommandsTest, CopiesTextToTheSystemClipboard)
{
    expectRuns({{"copyTextToClipboard(\"caf\xE9\");", {}},
                {"copyTextToClipboard(5);", {}, "Argument of the wrong type in copyTextToClipboard"}});
    EXPECT_EQ(boxes.pasteFromClipboard(), "caf\xE9");
}

// messageBox returns the answer and also writes it back into t (3 becomes 5, 4 becomes 6), so a
// literal in that place cannot be assigned to.
TEST_F(CommonCommandsTest, ShowsMessageBoxesAndYieldsTheAnswer)
{
    const Run result =
        run(commonCommands(), "t = 3; print(messageBox(\"T\", \"M\", t)); print(t);"
                              "t = 4; print(messageBox(\"Q\", \"?\", t)); print(t);");
    EXPECT_THAT(result.lines, ElementsAre("5", "5", "6", "6"));
    EXPECT_THAT(result.boxes, ElementsAre("T: M", "Q: ?"));
    expectRuns({
        {"messageBox(\"T\", \"M\", 3);", {}, "This cannot be assigned to"},
        {"t = \"3\"; messageBox(\"T\", \"M\", t);", {}, "Argument of the wrong type in messageBox"},
    });
}

// With an empty PATH, xdg-open cannot start. The error ends the script, so print(1) never runs.
TEST_F(CommonCommandsTest, BrowseReportsAnOpenerThatCannotStart)
{
    const test::TempDirectory empty;
    const test::ScopedEnvironment path("PATH", empty.path().c_str());
    expectRuns({
        {"browse(\"https://example.org\"); print(1);", {}, "Could not start \"xdg-open\" (No such file or directory)"},
        {"browse(1);", {}, "Argument of the wrong type in browse"},
    });
}

TEST_F(CommonCommandsTest, ShowsAndHidesTheMessageWindowThroughTheCollector)
{
    struct Window : MessageWindow {
        void display(bool show) override { shown = show; }
        bool isDisplayed() const override { return shown; }
        bool shown = false;
    } window;
    const int saved = settings().messageWindowShown.exchange(1);
    // Without the message window's collector there is nothing to show.
    expectRuns({{"messageWindowDisplay(1); print(messageWindowVisible());", {"0"}}});

    // With a ZErrorCollector holding the window, a nonzero number shows the window, and 0 hides it
    // and clears the setting; a string is a type error. print() output now goes to that
    // collector's buffer, not to the run's lines.
    ZErrorCollector messages;
    messages.setWindow(&window);
    setErrorCollector(&messages);
    const Run shown = run(commonCommands(), "messageWindowDisplay(5); print(messageWindowVisible());");
    EXPECT_TRUE(window.shown);
    EXPECT_EQ(settings().messageWindowShown.load(), 1);
    const Run hidden = run(commonCommands(), "messageWindowDisplay(0); print(messageWindowVisible());"
                                             "messageWindowDisplay(\"1\");");
    setErrorCollector(&collector);
    EXPECT_FALSE(window.shown);
    EXPECT_EQ(settings().messageWindowShown.exchange(saved), 0) << "hiding clears the setting";
    EXPECT_EQ(shown.boxes.size(), 0u);
    ASSERT_EQ(hidden.boxes.size(), 1u);
    EXPECT_EQ(hidden.boxes[0], "Script error: Argument of the wrong type in messageWindowDisplay");
    // The printed values went into the message buffer.
    const ReadAccess access(messages.buffer());
    EXPECT_EQ(messages.buffer().copyText(access.slot(), 0, messages.buffer().size()), "1\n0\n");
}

// XDG_CONFIG_HOME points at the temporary directory. TearDown repeats removeFunction until it
// fails, then unloads each listed module.
class CommonModuleCommandsTest : public CommonCommandsTest {
protected:
    void TearDown() override
    {
        for (const char* name : {"initModule", "loadModules", "fromModule"})
            while (functionTable().removeFunction(name)) {
            }
        for (const std::string& name : moduleList().names())
            moduleList().unloadModule(name);
        CommonCommandsTest::TearDown();
    }

    test::TempDirectory directory;
    test::ScopedEnvironment home{"XDG_CONFIG_HOME", directory.path().c_str()};
};

// initModule runs on load, so "init" comes before 1. A second unload gives 0. A missing file
// prints two messages and gives 0 without a box.
TEST_F(CommonModuleCommandsTest, LoadsAndUnloadsModules)
{
    const std::string path = directory.write("m.z", "initModule() { print(\"init\"); }\nfromModule() { return 5; }");
    expectRuns({
        {"print(loadModule(\"" + path + "\", 0)); print(fromModule());", {"init", "1", "5"}},
        {"print(unloadModule(\"" + path + "\")); print(unloadModule(\"" + path + "\"));", {"1", "0"}},
        {"print(loadModule(\"" + directory.path() + "none.z\", 0));",
         {"Failed to open '" + directory.path() + "none.z'", "The script could not be loaded", "0"}},
        {"loadModule(5, 0);", {}, "Argument of the wrong type in loadModule"},
        {"loadModule(\"m.z\", \"0\");", {}, "Argument of the wrong type in loadModule"},
        {"unloadModule([]);", {}, "Argument of the wrong type in unloadModule"},
    });
}

// The apostrophe in the file name checks that the written modules.z loads its path back.
// fromModule is removed so that only the reload can define it. Loading modules.z defines
// loadModules(), which puts the path in the global list without marking the list changed.
TEST_F(CommonModuleCommandsTest, WritesAModulesFileThatLoadsTheModulesAgain)
{
    const std::string path = directory.write("it's.z", "fromModule() { return 7; }");
    ModuleList recorded;
    ASSERT_EQ(recorded.loadModuleFile(path, 1, commonCommands()), 1);
    ASSERT_TRUE(recorded.loadModulesFile());
    functionTable().removeFunction("fromModule");

    const std::string modules = Directories::userScriptDirectory() + "modules.z";
    auto module = openModule(modules, ScriptModule::Kind::File, collector, 0);
    expectRuns({{"loadModules(); print(fromModule());", {"7"}}});
    EXPECT_THAT(moduleList().names(), ElementsAre(path));
    EXPECT_FALSE(moduleList().changed());
    destroyModule(std::move(module));
}

// ":length" reaches the builtin from inside a redefinition, giving 2 + 100. A declaration keeps
// the builtin working only if it names the same parameter; otherwise the call lacks its argument.
// After each module goes, the builtin answers again.
TEST_F(CommonModuleCommandsTest, LetsModulesRedefineAndDeclareBuiltInCommands)
{
    {
        const test::ScopedModule redefined("length(array) { return :length(array) + 100; }");
        expectRuns({{"print(length(\"ab\"));", {"102"}}});
    }
    {
        const test::ScopedModule declared("length(array);");
        expectRuns({{"print(length(\"ab\"));", {"2"}}});
    }
    {
        const test::ScopedModule renamed("length(x);");
        expectRuns({{"print(length(\"ab\"));", {}, "Wrong number of arguments or missing argument in length"}});
    }
    {
        const test::ScopedModule hidden("print();");
        expectRuns({{"print();", {}, "Wrong number of arguments or missing argument in print"}});
    }
    expectRuns({{"print(length(\"ab\"));", {"2"}}});
}

}  // namespace
}  // namespace zav
