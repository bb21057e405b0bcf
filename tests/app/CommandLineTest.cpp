/*
 * Checks how command-line arguments become full paths. expandArgument turns a wildcard pattern
 * into the sorted, plain, visible files it matches, and turns a plain argument into an absolute
 * path. patternJoin joins a match onto the pattern's directory. The fixture builds a temporary
 * tree that mixes the matching files with a different extension, a hidden file and a directory
 * whose name also fits the pattern.
 */
#include "app/CommandLine.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

namespace zav {
namespace {

using Args = std::vector<std::string>;

class ExpandArgument : public ::testing::Test {
protected:
    test::TempDirectory dir;

    // Rebuilt for each test, so every test starts from the same tree.
    void SetUp() override
    {
        // b.c is written before a.c, so an expected a-then-b order shows the results are sorted
        // and not left in creation order.
        dir.write("src/b.c");
        dir.write("src/a.c");
        dir.write("src/notes.txt");
        // Both .hidden.c and the directory dir.c fit *.c, so the expectations show hidden entries
        // and directories are left out.
        dir.write("src/.hidden.c");
        dir.mkdir("src/dir.c");
    }
};

TEST_F(ExpandArgument, APatternYieldsThePlainVisibleFilesItMatches)
{
    EXPECT_EQ(expandArgument(dir / "src/*.c"), (Args{dir / "src/a.c", dir / "src/b.c"}));
    EXPECT_EQ(expandArgument(dir / "src/?.c"), (Args{dir / "src/a.c", dir / "src/b.c"}));
    EXPECT_EQ(expandArgument(dir / "src/*.none"), Args{});
    // A pattern in a directory that does not exist yields an empty list rather than an error.
    EXPECT_EQ(expandArgument(dir / "missing/*.c"), Args{});
}

TEST_F(ExpandArgument, APatternWithoutDirectoryMatchesInTheCurrentDirectory)
{
    test::ScopedWorkingDirectory cwd(dir / "src");
    const std::string here = std::filesystem::current_path().string() + "/";
    EXPECT_EQ(expandArgument("*.txt"), Args{here + "notes.txt"});
    // The ".." is resolved: from src, ../src/a* comes back as here + "a.c", with no "../" left in
    // it.
    EXPECT_EQ(expandArgument("../src/a*"), Args{here + "a.c"});
}

TEST_F(ExpandArgument, APlainArgumentIsItselfAsAFullPathWhetherOrNotItExists)
{
    test::ScopedWorkingDirectory cwd(dir / "src");
    const std::string here = std::filesystem::current_path().string() + "/";
    // The file does not exist and its name has a space, yet it stays one argument made absolute
    // against the working directory.
    EXPECT_EQ(expandArgument("new file.txt"), Args{here + "new file.txt"});
    EXPECT_EQ(expandArgument("./a.c"), Args{here + "a.c"});
}

TEST(PatternJoin, UsesThePatternsDirectoryPart)
{
    EXPECT_EQ(patternJoin("/x/y/*.c", "a.c"), "/x/y/a.c");
    // The directory part is normalised: /x/../y/ joined with a.c gives /y/a.c.
    EXPECT_EQ(patternJoin("/x/../y/*.c", "a.c"), "/y/a.c");
}

}  // namespace
}  // namespace zav
