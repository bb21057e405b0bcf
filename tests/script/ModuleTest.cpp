/*
 * Exercises script modules over their whole life. openModule enters a module's functions and
 * globals into the shared function table and global variables. destroyModule takes them out again,
 * so older definitions of the same name show again, and included files become modules of their
 * own. ModuleList loads module files, runs their initModule, keeps one entry per path and writes
 * modules.z into the user script directory. The fixture points XDG_CONFIG_HOME at a temporary
 * directory, so that directory and the startup script are looked up there.
 */
#include "script/ModuleList.h"

#include "platform/Directories.h"
#include "script/FunctionTable.h"
#include "script/GlobalVariableTable.h"
#include "script/SourceStream.h"
#include "script/StartupScript.h"
#include "tests/support/TempDirectory.h"

#include "TestExecutor.h"
#include "ZTestSupport.h"

#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace zav {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::string contentsOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class ModuleTest : public test::ZTest {
protected:
    // Functions entered by modules whose records are gone stay in the table for the
    // rest of the run; the tests take theirs out by name.
    void TearDown() override
    {
        // A name can be in the table more than once, for example after a file is loaded twice, so
        // each name is removed until removeFunction reports none left.
        for (const char* name : {"initModule", "first", "second", "fromB", "fromC", "startZav", "setupToolbar"})
            while (functionTable().removeFunction(name)) {
            }
        test::ZTest::TearDown();
    }

    test::TempDirectory directory;
    // Members are built in declaration order, so the temporary directory exists before the
    // variable is set to its path.
    test::ScopedEnvironment home{"XDG_CONFIG_HOME", directory.path().c_str()};
    test::TestExecutor executor;
};

TEST_F(ModuleTest, EntersDefinitionsAndTakesThemOutAgain)
{
    const std::size_t functionsBefore = functionTable().size();
    const std::size_t globalsBefore = globalVariables().size();
    auto older = openModule("f() { return \"older\"; }", ScriptModule::Kind::Text, collector, 0);
    auto newer = openModule("f() { return \"newer\"; } v = 1; g();", ScriptModule::Kind::Text, collector, 0);
    EXPECT_EQ(newer->name(), "<internal>");
    EXPECT_FALSE(newer->failed());
    // Three functions are added: older's f, newer's f and g, which has no body. v goes to the
    // global variables instead.
    EXPECT_EQ(functionTable().size(), functionsBefore + 3);
    EXPECT_THAT(run(executor, "show(f()); show(v);").lines, ElementsAre("\"newer\"", "1"));
    // Destroying newer drops its v and its f, after which the call resolves to older's f again.
    destroyModule(std::move(newer));
    EXPECT_EQ(globalVariables().size(), globalsBefore);
    EXPECT_THAT(run(executor, "show(f());").lines, ElementsAre("\"older\""));
    destroyModule(std::move(older));
    EXPECT_EQ(functionTable().size(), functionsBefore);
}

TEST_F(ModuleTest, ReportsAFileThatCannotBeOpened)
{
    const std::string path = directory / "missing.z";
    const auto module = openModule(path, ScriptModule::Kind::File, collector, 1);
    EXPECT_TRUE(module->failed());
    // A module that cannot be opened is still returned, flagged as failed and named by its path.
    EXPECT_EQ(module->name(), path);
    EXPECT_THAT(collector.take(), ElementsAre("Failed to open '" + path + "'"));
}

TEST_F(ModuleTest, CompilesIncludedFilesAsModulesOfTheirOwn)
{
    directory.write("lib/b.z", "#include \"c.z\"\nfromB() { return fromC() + 1; }");
    directory.write("lib/c.z", "fromC() { return 41; }");
    const std::string a = directory.write("lib/a.z", "#include \"b.z\"\n#include \"none.z\"\nfirst() { return fromB(); }");
    auto module = openModule(a, ScriptModule::Kind::File, collector, 0);
    // Includes are looked up beside the including file, in lib/. A missing one only adds a
    // message, and a.z itself still compiles.
    EXPECT_THAT(collector.take(), ElementsAre("Failed to open '" + directory.path() + "lib/none.z'"));
    EXPECT_THAT(run(executor, "show(first());").lines, ElementsAre("42"));
    // The included modules' definitions stay when the including module goes.
    destroyModule(std::move(module));
    EXPECT_THAT(run(executor, "show(fromB());").lines, ElementsAre("42"));
}

TEST_F(ModuleTest, GivesUpSourcesWithoutEndInBoundedTime)
{
    const std::string fifo = directory / "fifo.z";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string tooLarge = "'/dev/zero' is too large for a script";
    const std::string timedOut = "Timed out reading '" + fifo + "'";
    struct Case {
        std::string source;
        std::vector<std::string> messages;
    };
    // /dev/zero never ends and the FIFO has no writer. A failing module file returns 0 and adds
    // 'could not be loaded', while a failing include adds only its own message and the including
    // file still loads.
    const Case cases[] = {
        {"loadModule:/dev/zero", {tooLarge, "The script could not be loaded"}},
        {"loadModule:" + fifo, {timedOut, "The script could not be loaded"}},
        {"include:/dev/zero", {tooLarge}},
        {"include:" + fifo, {timedOut}},
    };
    for (const Case& c : cases) {
        ModuleList list;
        const auto start = std::chrono::steady_clock::now();
        const std::string path = c.source.substr(c.source.find(':') + 1);
        if (c.source.starts_with("loadModule:")) {
            EXPECT_EQ(list.loadModuleFile(path, 0, executor), 0) << c.source;
        } else {
            const std::string including = directory.write("including.z", "#include \"" + path + "\"\nfirst() {}");
            EXPECT_EQ(list.loadModuleFile(including, 0, executor), 1) << c.source;
        }
        EXPECT_THAT(collector.take(), ElementsAreArray(c.messages)) << c.source;
        // Three read timeouts bound the whole attempt, so neither source may hang the load.
        EXPECT_LT(std::chrono::steady_clock::now() - start, SourceStream::kReadTimeout * 3) << c.source;
    }
}

TEST_F(ModuleTest, LoadsModuleFilesIntoTheListAndRunsTheirInitialisation)
{
    ModuleList list;
    const std::string first = directory.write("first.z", "initModule() { show(\"init first\"); }\nfirst() { return 1; }");
    const std::string second = directory.write("second.z", "second() { return 2; }");
    EXPECT_EQ(list.loadModuleFile(first, 0, executor), 1);
    // The loaded file's initModule runs at once, and its show output goes to the collector.
    EXPECT_THAT(collector.take(), ElementsAre("\"init first\""));
    // A module without its own initModule does not run an older one again.
    EXPECT_EQ(list.loadModuleFile(second, 2, executor), 1);
    EXPECT_THAT(collector.take(), ElementsAre());
    // Loading a changed file again keeps one entry; its definitions hide the old ones.
    directory.write("first.z", "first() { return 10; }");
    EXPECT_EQ(list.loadModuleFile(first, 0, executor), 1);
    // Reloading first.z keeps a single entry but moves it behind second.z.
    EXPECT_THAT(list.names(), ElementsAre(second, first));
    // first() now returns the reloaded 10, so 10 + 2 gives 12.
    EXPECT_THAT(run(executor, "show(first() + second());").lines, ElementsAre("12"));

    // A failed load returns 0, adds no entry, and reports both the open failure and 'could not be
    // loaded'.
    EXPECT_EQ(list.loadModuleFile(directory / "none.z", 1, executor), 0);
    EXPECT_THAT(collector.take(),
                ElementsAre("Failed to open '" + directory.path() + "none.z'", "The script could not be loaded"));
    EXPECT_FALSE(list.unloadModule("nosuch.z"));
    // unloadModule matches the full path given at load time and returns false for a name not in
    // the list.
    EXPECT_TRUE(list.unloadModule(second));
    EXPECT_THAT(list.names(), ElementsAre(first));
    // An unloaded module's definitions stay in effect.
    EXPECT_THAT(run(executor, "show(second());").lines, ElementsAre("2"));
    // Nothing loaded with preload 1: modules.z is left alone.
    EXPECT_FALSE(list.changed());
    // With changed() false, loadModulesFile returns true without creating modules.z.
    EXPECT_TRUE(list.loadModulesFile());
    EXPECT_FALSE(std::filesystem::exists(Directories::userScriptDirectory() + "modules.z"));
}

TEST_F(ModuleTest, WritesModulesFileWithEscapedNames)
{
    ModuleList list;
    const std::string plain = directory.write("plain.z", "first() { return 1; }");
    const std::string odd = directory.write("it's \"odd\\\".z", "second() { return 2; }");
    EXPECT_EQ(list.loadModuleFile(plain, 0, executor), 1);
    EXPECT_EQ(list.loadModuleFile(odd, 1, executor), 1);
    // changed() turns true once a module is loaded with 1. plain.z, loaded with 0, is absent from
    // the expected text, and odd.z, loaded with 1, is written with 2.
    EXPECT_TRUE(list.changed());
    ASSERT_TRUE(list.loadModulesFile());
    const std::string expected =
        "// Warning! This file is overwritten when Zav exits if new modules\n"
        "// has been added from Zav!\n\n"
        "loadModules()\n{\n"
        "  loadModule( \"" + directory.path() + "it\\'s \\\"odd\\\\\\\".z\", 2 );\n"
        "}\n";
    EXPECT_EQ(contentsOf(Directories::userScriptDirectory() + "modules.z"), expected);
}

TEST_F(ModuleTest, WritesTheExactLineForAWindowsStylePath)
{
    ModuleList list;
    EXPECT_EQ(list.loadModuleFile(directory.write("C:\\z\\a.z", "first() {}"), 1, executor), 1);
    // The exact line is searched for in the generated text. Each of the two backslashes of
    // C:\z\a.z is doubled.
    const std::string text = list.modulesFileText();
    EXPECT_NE(text.find("  loadModule( \"" + directory.path() + "C:\\\\z\\\\a.z\", 2 );\n"), std::string::npos) << text;
}

TEST_F(ModuleTest, RunsTheStartupScriptFromTheUsersScriptDirectory)
{
    directory.write("Zav/z/startup.z",
                    "startZav() { show(\"started\"); }\nsetupToolbar() { show(\"toolbar\"); }");
    // startZav announces the load, then runs startZav() and setupToolbar() from the script, in
    // that order, and shows no message boxes.
    EXPECT_TRUE(startZav(executor));
    EXPECT_THAT(collector.take(), ElementsAre("Loading startup.z", "\"started\"", "\"toolbar\""));
    EXPECT_THAT(boxes.take(), ElementsAre());
}

TEST_F(ModuleTest, SkipsTheStartupCommandsWhenTheScriptIsMissing)
{
    // Without the script it returns false and neither startup function runs: only the load
    // announcement and the two failure lines appear.
    EXPECT_FALSE(startZav(executor));
    const std::vector<std::string> lines = collector.take();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Loading startup.z");
    EXPECT_THAT(lines[1], ::testing::StartsWith("Failed to open '"));
    EXPECT_EQ(lines[2], "The script could not be loaded");
}

}  // namespace
}  // namespace zav
