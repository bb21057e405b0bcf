/*
 * Tests the paths derived from the program file and the per-user configuration directory, which
 * are shared static state that each test sets again before use. The user directory is made below
 * XDG_CONFIG_HOME when possible. Otherwise it is empty, the user is told, and scripts come from
 * the program directory.
 */
#include "platform/Directories.h"
#include "base/HeadlessUserInterface.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zav {
namespace {

TEST(Directories, AreFormedFromTheProgramFile)
{
    // The program directory keeps its trailing slash, and the bitmap and script directories are
    // its bmp/ and z/ subdirectories.
    Directories::setProgramFile("/opt/zav/bin/zav");
    EXPECT_EQ(Directories::programDirectory(), "/opt/zav/bin/");
    EXPECT_EQ(Directories::bitmapDirectory(), "/opt/zav/bin/bmp/");
    EXPECT_EQ(Directories::scriptDirectory(), "/opt/zav/bin/z/");
}

TEST(Directories, TheUserDirectoryIsMadeOrElseThereIsNoneAndTheUserIsToldOnce)
{
    test::TempDirectory dir;
    Directories::setProgramFile(dir / "prog/zav");
    dir.write("prog/z/startup.z", "installed");
    {
        test::ScopedEnvironment config("XDG_CONFIG_HOME", (dir / "cfg").c_str());
        EXPECT_EQ(Directories::userDirectory(), dir / "cfg/Zav/");
        EXPECT_EQ(Directories::userScriptDirectory(), dir / "cfg/Zav/z/");
        EXPECT_TRUE(std::filesystem::is_directory(dir / "cfg/Zav/z"));
    }
    {
        // Never the program directory instead: the installation must not be written.
        std::ostringstream told;
        HeadlessUserInterface ui(told);
        setUserInterface(&ui);
        // A regular file stands where the configuration home should be, so nothing can be made
        // below it.
        const std::string blocked = dir.write("blocked");
        test::ScopedEnvironment config("XDG_CONFIG_HOME", blocked.c_str());
        EXPECT_EQ(Directories::userDirectory(), "");
        EXPECT_EQ(Directories::userScriptDirectory(), "");
        EXPECT_EQ(Directories::findScript("startup.z"), dir / "prog/z/startup.z");
        setUserInterface(nullptr);
        // One line, although three calls found no user directory.
        EXPECT_EQ(told.str(),
                  "Zav: No per-user directory could be made ($XDG_CONFIG_HOME/Zav or ~/.config/Zav): settings, "
                  "scripts and autosave copies will not be written.\n");
    }
}

TEST(Directories, ScriptsAreLookedUpInTheUserDirectoryFirst)
{
    test::TempDirectory dir;
    test::ScopedEnvironment config("XDG_CONFIG_HOME", (dir / "cfg").c_str());
    Directories::setProgramFile(dir / "prog/zav");
    EXPECT_EQ(Directories::findScript("toolbar.z"), dir / "prog/z/toolbar.z");
    // Once a user copy exists, it wins over the installed one.
    dir.write("cfg/Zav/z/toolbar.z", "setupToolbar() {}");
    EXPECT_EQ(Directories::findScript("toolbar.z"), dir / "cfg/Zav/z/toolbar.z");
}

TEST(Directories, TheStartTimeIsRecorded)
{
    // Taken before the call, so the recorded time must lie between it and now.
    const std::time_t before = std::time(nullptr);
    Directories::recordStartTime();
    EXPECT_GE(Directories::startTime(), before);
    EXPECT_LE(Directories::startTime(), std::time(nullptr));
}

}  // namespace
}  // namespace zav
