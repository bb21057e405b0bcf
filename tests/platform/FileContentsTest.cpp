#include "platform/FileContents.h"

#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace zav::platform {
namespace {

std::size_t filesIn(const std::string& directory)
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(directory), {}));
}

TEST(FileContentsTest, AtomicWriteReplacesTheFileAndLeavesNothingElse)
{
    test::TempDirectory directory;
    const std::string path = directory.write("state.prp", "old contents");
    ASSERT_TRUE(writeFileAtomically(path, std::string("new\0bytes", 9)));
    EXPECT_EQ(readFileContents(path, 100), std::string("new\0bytes", 9));
    EXPECT_EQ(filesIn(directory.path()), 1u);

    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the user's state is private";
}

TEST(FileContentsTest, FailedAtomicWriteLeavesTheOldFile)
{
    test::TempDirectory directory;
    EXPECT_FALSE(writeFileAtomically(directory / "missing/state.prp", "x"));
    // A directory in the file's place cannot be replaced by a file.
    directory.mkdir("taken");
    directory.write("taken/inside", "kept");
    EXPECT_FALSE(writeFileAtomically(directory / "taken", "x"));
    EXPECT_EQ(readFileContents(directory / "taken/inside", 100), "kept");
    EXPECT_EQ(filesIn(directory.path()), 1u) << "no temporary file is left behind";
}

TEST(FileContentsTest, ReadRefusesMissingOversizedAndNonRegularFiles)
{
    test::TempDirectory directory;
    const std::string path = directory.write("file", "0123456789");
    EXPECT_EQ(readFileContents(path, 10), "0123456789");
    EXPECT_EQ(readFileContents(path, 9), std::nullopt);
    EXPECT_EQ(readFileContents(directory / "absent", 100), std::nullopt);
    EXPECT_EQ(readFileContents(directory.path(), 100), std::nullopt);
}

}  // namespace
}  // namespace zav::platform
