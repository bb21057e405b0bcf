/*
 * Tests the path helpers. fullPath folds a name against the working directory by text alone, and
 * the part helpers split at the last slash. The user configuration directory is made with
 * owner-only permissions below an absolute XDG_CONFIG_HOME, or else below HOME/.config.
 */
#include "platform/Paths.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace zav::platform {
namespace {

using test::ScopedEnvironment;
using test::ScopedWorkingDirectory;
using test::TempDirectory;

TEST(FullPath, FoldsDotsAndSeparatorsWithoutResolvingLinks)
{
    TempDirectory dir;
    const std::string base = dir.mkdir("w");
    ScopedWorkingDirectory cwd(base);
    // Taken from the system rather than from base, so the expectations match the working directory
    // as it is reported.
    const std::string here = std::filesystem::current_path().string();
    struct Case {
        const char* name;
        std::string full;
    };
    // '..' removes the previous part, so '../w/a.txt' from w lands back in w, and '..' at the root
    // stays at the root.
    const Case cases[] = {
        {"a.txt", here + "/a.txt"},
        {"./a.txt", here + "/a.txt"},
        {"../w/a.txt", here + "/a.txt"},
        {"sub//x/../b.c", here + "/sub/b.c"},
        {"/usr/./lib/../bin/ls", "/usr/bin/ls"},
        {"/..", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fullPath(c.name), c.full) << c.name;

    // The link's target does not exist, so the unchanged result shows that links are not followed.
    ASSERT_EQ(::symlink("/nonexistent/target", (here + "/link").c_str()), 0);
    EXPECT_EQ(fullPath("link"), here + "/link");
    EXPECT_EQ(fullPath(""), "");
}

TEST(PathParts, DirectoryAndFileName)
{
    EXPECT_EQ(directoryPart("/a/b/c.txt"), "/a/b/");
    EXPECT_EQ(fileNamePart("/a/b/c.txt"), "c.txt");
    EXPECT_EQ(directoryPart("c.txt"), "");
    EXPECT_EQ(fileNamePart("c.txt"), "c.txt");
    // A trailing slash leaves an empty file name, and a name without a slash leaves an empty
    // directory.
    EXPECT_EQ(fileNamePart("/a/"), "");
}

TEST(ProgramFile, IsTheRunningExecutable)
{
    const std::string file = programFile();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.front(), '/');
    EXPECT_EQ(::access(file.c_str(), X_OK), 0);
    EXPECT_EQ(programDirectory(), std::string(directoryPart(file)));
    EXPECT_EQ(programDirectory().back(), '/');
}

TEST(UserConfigDirectory, IsCreatedPrivateBelowXdgConfigHome)
{
    TempDirectory dir;
    ScopedEnvironment config("XDG_CONFIG_HOME", (dir / "cfg").c_str());
    const std::string user = userConfigDirectory();
    EXPECT_EQ(user, dir / "cfg/Zav/");
    struct stat info {};
    ASSERT_EQ(::stat(user.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Only the owner may read, write or enter it.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(UserConfigDirectory, FallsBackToHomeAndFailsQuietly)
{
    TempDirectory dir;
    {
        ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
        ScopedEnvironment home("HOME", dir.path().c_str());
        EXPECT_EQ(userConfigDirectory(), dir / ".config/Zav/");
    }
    {
        // A relative XDG_CONFIG_HOME is to be ignored.
        ScopedEnvironment config("XDG_CONFIG_HOME", "relative");
        ScopedEnvironment home("HOME", dir.path().c_str());
        EXPECT_EQ(userConfigDirectory(), dir / ".config/Zav/");
    }
    {
        // A file in the way means no directory, and the result is empty rather than a fallback.
        const std::string blocked = dir.write("file-not-dir");
        ScopedEnvironment config("XDG_CONFIG_HOME", blocked.c_str());
        EXPECT_EQ(userConfigDirectory(), "");
    }
}

}  // namespace
}  // namespace zav::platform
