// The program's batch mode as a whole process: zav --batch with its options, its
// output streams, its exit status and the files it reads and leaves alone.

#include "state/EditorSettings.h"
#include "state/StateFile.h"
#include "tests/support/TempDirectory.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The parent's environment, copied into the child's with XDG_CONFIG_HOME replaced.
extern char** environ;

namespace zav {
namespace {

using ::testing::HasSubstr;

// What a run left behind: its standard output, its standard error and its exit status. The status
// is -1 when the program did not exit normally or could not start.
struct Outcome {
    std::string out;
    std::string err;
    int status = -1;
};

// The whole file as bytes; a file that cannot be opened yields an empty string.
std::string contentsOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The built program, next to its installation files.
std::string installedProgram()
{
    // ZAV_PROGRAM is a build definition holding the program's path; tests that copy the
    // installation use its parent directory.
    return ZAV_PROGRAM;
}

class BatchRunTest : public ::testing::Test {
protected:
    // Runs the program with the arguments, its per-user directory below the test's
    // own directory.
    Outcome zav(std::vector<std::string> arguments, const std::string& program = installedProgram())
    {
        // argv[0] is the program path. The pointers in argv point into arguments, which lives
        // until the spawn is done.
        arguments.insert(arguments.begin(), program);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        // Every existing XDG_CONFIG_HOME entry is dropped and one pointing at config() is added,
        // so the child reads and writes its per-user files below the test's directory.
        std::vector<std::string> variables;
        for (char** variable = environ; *variable; ++variable)
            if (!std::string_view(*variable).starts_with("XDG_CONFIG_HOME="))
                variables.emplace_back(*variable);
        variables.push_back("XDG_CONFIG_HOME=" + config());
        std::vector<char*> envp;
        for (std::string& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);

        // The same two files are truncated on every run, so a test that runs the program twice
        // sees only the last run's streams.
        const std::string out = directory / "out.txt";
        const std::string err = directory / "err.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        Outcome outcome;
        // The file actions redirect descriptors 1 and 2 into the files; posix_spawn reports
        // failure as a nonzero error number, not as -1.
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << program;
            return outcome;
        }
        int status = 0;
        // Reading waits until the child has exited, so both files are complete.
        waitpid(pid, &status, 0);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = contentsOf(out);
        outcome.err = contentsOf(err);
        return outcome;
    }

    std::string config() const { return directory / "config"; }
    // The program's per-user directory is Zav below XDG_CONFIG_HOME, as the no-directory message
    // also says.
    std::string userFile(const std::string& name) const { return config() + "/Zav/" + name; }

    // A fresh directory for each test; write and mkdir return the path they created.
    test::TempDirectory directory;
};

TEST_F(BatchRunTest, RunsCommandStringsAndLoadsModulesInTheOrderGiven)
{
    // initModule prints when the module is loaded. Because init appears between x and 42, the
    // options run in command-line order.
    const std::string module = directory.write("m.z", "initModule() { print(\"init\"); }\ntwice(n) { return 2 * n; }");
    const Outcome outcome = zav({"--batch", "--exec", "print(1 + 2); print(\"x\");", "--load", module, "--exec",
                                 "print(twice(21)); debug();"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_THAT(outcome.out, ::testing::MatchesRegex("3\nx\ninit\n42\n[0-9]+\n"));
    EXPECT_EQ(outcome.err, "");
}

TEST_F(BatchRunTest, ReportsErrorsInItsStatus)
{
    // A script error goes to stderr with status 1. A missing ';' is reported on stdout and the
    // rest still runs, yet the status is still 1. A load failure is reported on stdout. A literal
    // as messageBox's third argument fails with "This cannot be assigned to", while a variable
    // works, and its title and message go to stderr.
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
        std::string err;
        int status;
    } const cases[] = {
        {{"--batch", "--exec", "print(1); x = y; print(2);"}, "1\n", "Script error: Unknown variable y!\n", 1},
        {{"--batch", "--exec", "print(1) print(2);"}, "<internal> (2:1) Missing ';'!\n1\n2\n", "", 1},
        {{"--batch", "--exec", "print(twice(1));"}, "", "Script error: Unknown function twice\n", 1},
        {{"--batch", "--exec", "insertString(\"a\");"}, "", "Script error: Unknown function insertString\n", 1},
        {{"--batch", "--exec", "print(messageBox(\"T\", \"M\", 3)); t = 4; print(messageBox(\"Q\", \"?\", t));"},
         "", "Script error: This cannot be assigned to\n", 1},
        {{"--batch", "--exec", "t = 3; print(messageBox(\"T\", \"M\", t)); t = 9; print(messageBox(\"Q\", \"?\", t));"},
         "5\n6\n", "T: M\nQ: ?\n", 0},
        {{"--batch", "--load", "/nonexistent/m.z"},
         "Failed to open '/nonexistent/m.z'\nThe script could not be loaded\n", "", 1},
        {{"--batch", "--load", "/dev/zero"},
         "'/dev/zero' is too large for a script\nThe script could not be loaded\n", "", 1},
        {{"--batch"}, "", "", 0},
    };
    // The last argument labels each failure.
    for (const Case& c : cases) {
        const Outcome outcome = zav(c.arguments);
        EXPECT_EQ(outcome.out, c.out) << c.arguments.back();
        EXPECT_EQ(outcome.err, c.err) << c.arguments.back();
        EXPECT_EQ(outcome.status, c.status) << c.arguments.back();
    }
}

TEST_F(BatchRunTest, RejectsWrongUsage)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    } const cases[] = {
        {{"--batch", "file.txt", "--bogus"}, "unknown option '--bogus'"},
        {{"--exec", "print(1);"}, "option '--exec' needs --batch"},
        {{"--startup"}, "option '--startup' needs --batch"},
        {{"--batch", "--load"}, "option '--load' needs an argument"},
    };
    // Wrong usage exits with 2 and writes nothing to stdout; only part of stderr is checked.
    for (const Case& c : cases) {
        const Outcome outcome = zav(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_THAT(outcome.err, HasSubstr(c.error));
        EXPECT_EQ(outcome.out, "");
    }
}

TEST_F(BatchRunTest, RunsTheStartupScriptFromTheUsersScriptDirectory)
{
    // The user's own startup.z: its startZav and setupToolbar run in that order, and the startup
    // script runs before the command string even though --startup is given last.
    directory.write("config/Zav/z/startup.z",
                    "startZav() { print(\"menus\"); }\nsetupToolbar() { print(\"toolbar\"); }");
    Outcome outcome = zav({"--batch", "--exec", "print(\"after\");", "--startup"});
    EXPECT_EQ(outcome.out, "Loading startup.z\nmenus\ntoolbar\nafter\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;

    // Without the user's copy, the installed startup.z is loaded and prints only its loading line.
    std::filesystem::remove(directory / "config/Zav/z/startup.z");
    outcome = zav({"--batch", "--startup"});
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;  // the installed one
    EXPECT_EQ(outcome.out, "Loading startup.z\n");
}

TEST_F(BatchRunTest, ReadsTheSettingsButNeverWritesThem)
{
    // The file is saved from this process's settings with tabsize 4; the value is then set back to
    // 8, so the child's 4 can only come from the file.
    EditorSettings& live = settings();
    live.tabsize = 4;
    std::filesystem::create_directories(config() + "/Zav");
    ASSERT_TRUE(stateFile().save(userFile("zav.prp")));
    live.tabsize = 8;
    const std::string before = contentsOf(userFile("zav.prp"));

    const Outcome outcome =
        zav({"--batch", "--exec", "print(getSetting(\"tabsize\")); updateSetting(\"tabsize\", 2);"});
    EXPECT_EQ(outcome.out, "4\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // updateSetting ran, yet zav.prp stays byte for byte the same and no win.prp appears.
    EXPECT_EQ(contentsOf(userFile("zav.prp")), before);
    EXPECT_FALSE(std::filesystem::exists(userFile("win.prp")));
}

TEST_F(BatchRunTest, WritesTheModuleListWhenAModuleWasRecorded)
{
    const std::string module = directory.write("keep.z", "kept() { return 1; }");
    // With 2, loadModule leaves no modules.z; with 1 the list is written, and it names the module
    // with 2.
    Outcome outcome = zav({"--batch", "--exec", "print(loadModule(\"" + module + "\", 2));"});
    EXPECT_EQ(outcome.out, "1\n");
    EXPECT_FALSE(std::filesystem::exists(userFile("z/modules.z")));

    outcome = zav({"--batch", "--exec", "print(loadModule(\"" + module + "\", 1));"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_THAT(contentsOf(userFile("z/modules.z")), HasSubstr("  loadModule( \"" + module + "\", 2 );\n"));
}

TEST_F(BatchRunTest, WritesNothingWithoutAPerUserDirectory)
{
    // A private installation, so that a write into it would show; the per-user
    // directory cannot be made below a file.
    const std::string installation = directory.mkdir("installed");
    // The whole installation is copied, so any file written into it would show in the checks
    // below.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(installedProgram()).parent_path()))
        std::filesystem::copy(entry.path(), installation + "/" + entry.path().filename().string(),
                              std::filesystem::copy_options::recursive);
    // A plain file named config keeps config/Zav from being made.
    directory.write("config", "not a directory");
    const std::string module = directory.write("keep.z", "kept() { return 1; }");
    const Outcome outcome =
        zav({"--batch", "--exec", "print(loadModule(\"" + module + "\", 1));", "--startup"}, installation + "/zav");
    EXPECT_EQ(outcome.out, "Loading startup.z\n1\n");
    EXPECT_EQ(outcome.err,
              "Zav: No per-user directory could be made ($XDG_CONFIG_HOME/Zav or ~/.config/Zav): settings, scripts "
              "and autosave copies will not be written.\n");
    EXPECT_EQ(outcome.status, 0);
    // The module list lands neither in the installation nor in the current directory.
    EXPECT_FALSE(std::filesystem::exists(installation + "/z/modules.z"));
    EXPECT_FALSE(std::filesystem::exists("modules.z"));
}

TEST_F(BatchRunTest, EndsWhenTheStringTableIsMissingOrBroken)
{
    // A copy of the program in a directory of its own, which has no string table.
    const std::string program = directory.mkdir("bare") + "/zav";
    // A copy without english.prp. Nothing runs, stdout stays empty and the status is 1.
    std::filesystem::copy_file(installedProgram(), program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    Outcome outcome = zav({"--batch", "--exec", "print(1);"}, program);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
              "Strings properties error: string properties error at line 1\n"
              "Startup error: Couldn't load english.prp\n");

    // A table numbered 1 and 3 is rejected at its second line.
    directory.write("bare/english.prp", "1: one\n3: three\n");
    outcome = zav({"--batch", "--exec", "print(1);"}, program);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, HasSubstr("string properties error at line 2\n"));
}

// Editing files: each file gets every command string; only a save writes it,
// in its own encoding, with the bytes outside the edit as they were.
TEST_F(BatchRunTest, EditsAndSavesFilesKeepingTheirEncodingAndLineEnds)
{
    const std::string crlf = directory.write("src/a.c", "int a;\r\nint b;\r\r\n\tint c;\r\n");
    const std::string utf8 = directory.write("src/b.c", "\xEF\xBB\xBF" "caf\xC3\xA9 = 1;\nx = 2;\n");
    // Ten bytes, given with an explicit length so the embedded zero bytes are kept: a UTF-16LE
    // byte-order mark, then a, CR, LF and b as two-byte units.
    const std::string utf16 = directory.write("src/c.c", std::string("\xFF\xFE" "a\0\r\0\n\0b\0", 10));
    const std::string untouched = directory.write("src/d.h", "int d;\n");
    const Outcome outcome = zav({"--batch", "--exec",
                                 "jumpToLine(2); toLineEnd(); insertString(\" /* two */\"); saveFile();",
                                 "--exec", "print(getFilename() @ \" \" @ getEncoding());", directory / "src/*.c"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, crlf + " 0\n" + utf8 + " 1\n" + utf16 + " 2\n");
    EXPECT_EQ(contentsOf(crlf), "int a;\r\nint b; /* two */\r\r\n\tint c;\r\n");
    EXPECT_EQ(contentsOf(utf8), "\xEF\xBB\xBF" "caf\xC3\xA9 = 1;\nx = 2; /* two */\n");
    // 30 bytes: the original 10 plus 20 for the ten inserted characters, each as a two-byte unit
    // after b.
    EXPECT_EQ(contentsOf(utf16), std::string("\xFF\xFE" "a\0\r\0\n\0b\0 \0/\0*\0 \0t\0w\0o\0 \0*\0/\0", 30));
    EXPECT_EQ(contentsOf(untouched), "int d;\n");
}

TEST_F(BatchRunTest, WritesNothingUnlessAScriptSaves)
{
    const std::string file = directory.write("a.txt", "abc\n");
    // getText shows the in-memory edit, but without saveFile the file keeps its bytes.
    const Outcome outcome = zav({"--batch", "--exec", "insertString(\"x\"); print(getText(0, 4));", file});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "xabc\n");
    EXPECT_EQ(contentsOf(file), "abc\n");
}

// A file that cannot be opened or saved is reported and the run goes on with
// the next; the status tells.
TEST_F(BatchRunTest, FilesThatCannotBeOpenedOrSavedFailTheRun)
{
    const std::string kept = directory.write("kept.txt", "original\n");
    const std::string fine = directory.write("fine.txt", "fine\n");
    // missing.txt cannot be opened and kept.txt's save goes into a directory that does not exist.
    // fine.txt is still edited and saved, and the status is 1.
    const Outcome outcome = zav({"--batch", "--exec",
                                 "insertString(\"new \"); if (getFilename() == \"" + kept + "\") saveFileAs(\"" +
                                     (directory / "no/such/place.txt") + "\", 0); else saveFile();",
                                 directory / "missing.txt", kept, fine});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, HasSubstr("missing.txt"));
    EXPECT_THAT(outcome.err, HasSubstr("kept.txt"));
    EXPECT_EQ(contentsOf(kept), "original\n");
    EXPECT_EQ(contentsOf(fine), "new fine\n");
}

// A save that cannot replace the file leaves it as it was.
TEST_F(BatchRunTest, AFailedSaveLeavesTheFileIntact)
{
    const std::string locked = directory.mkdir("locked");
    const std::string kept = directory.write("locked/kept.txt", "original\n");
    // Without write permission on the directory, the file cannot be replaced. When access still
    // grants write, file modes are ignored and the test is skipped.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    if (::access(locked.c_str(), W_OK) == 0)
        GTEST_SKIP() << "running with rights that ignore file modes";
    const Outcome outcome = zav({"--batch", "--exec", "insertString(\"new \"); saveFile();", kept});
    // Permission is restored before the checks, so the temporary directory can be cleaned up.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, HasSubstr("kept.txt"));
    EXPECT_EQ(contentsOf(kept), "original\n");
}

// Modules load once, before the first file; hooks nobody defined stay quiet,
// and commands that need a window say so.
TEST_F(BatchRunTest, LoadsModulesOnceAndReportsWindowCommands)
{
    const std::string module = directory.write("m.z", "initModule() { print(\"init\"); }\n"
                                                      "blockMarked(marked) { print(\"marked \" @ marked); }\n");
    const std::string one = directory.write("one.txt", "one\n");
    const std::string two = directory.write("two.txt", "two\n");
    // blockMarked fires for setBlockStart and for setBlockEnd in each of the two files, while
    // initModule runs only once.
    Outcome outcome = zav({"--batch", "--load", module, "--exec", "setBlockStart(0); setBlockEnd(2); nextView();",
                           one, two});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "init\nmarked 0\nmarked 1\nmarked 0\nmarked 1\n");
    EXPECT_EQ(outcome.err, "");

    // A command that needs a window fails the run with status 1 and a message naming it.
    outcome = zav({"--batch", "--exec", "searchDialog();", one});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "Script error: searchDialog needs a window; it cannot run in batch mode\n");
}

}  // namespace
}  // namespace zav
