/*
 * Tests whole-file reading and writing. An atomic write either replaces the file or leaves it and
 * its directory as they were. A size-capped read handles regular files, and a read of any source
 * reports why it stopped and gives up after a timeout.
 */
#include "platform/FileContents.h"

#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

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
    // The length form keeps the embedded NUL, so all nine bytes must be written and read back.
    ASSERT_TRUE(writeFileAtomically(path, std::string("new\0bytes", 9)));
    EXPECT_EQ(readFileContents(path, 100), std::string("new\0bytes", 9));
    // Only the file itself remains, so no temporary copy is left in the directory.
    EXPECT_EQ(filesIn(directory.path()), 1u);

    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the user's state is private";
}

TEST(FileContentsTest, FailedAtomicWriteLeavesTheOldFile)
{
    test::TempDirectory directory;
    // The parent directory does not exist, so the write fails.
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
    // The limit is inclusive: ten bytes pass with a limit of 10 but not with 9.
    EXPECT_EQ(readFileContents(path, 10), "0123456789");
    EXPECT_EQ(readFileContents(path, 9), std::nullopt);
    EXPECT_EQ(readFileContents(directory / "absent", 100), std::nullopt);
    EXPECT_EQ(readFileContents(directory.path(), 100), std::nullopt);
}

TEST(FileContentsTest, SourcesAreReadCappedAndWithoutWaitingForEver)
{
    using namespace std::chrono_literals;
    test::TempDirectory directory;
    const std::string fifo = directory / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A pipe whose writer has written and gone, opened by its name as `<(...)` is.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], "piped", 5), 5);
    ::close(ends[1]);
    // Opening this name reaches the read end, which holds five bytes and then end of file.
    const std::string pipe = "/proc/self/fd/" + std::to_string(ends[0]);

    struct Case {
        std::string path;
        ReadResult result;
        std::string bytes;
    };
    // With a cap of 10, the eleven bytes and the endless /dev/zero are too large and carry no
    // bytes. The fifo with no writer times out after 200 ms.
    const Case cases[] = {
        {directory.write("file", "0123456789"), ReadResult::Read, "0123456789"},
        {directory.write("empty"), ReadResult::Read, ""},
        {directory.write("big", "01234567890"), ReadResult::TooLarge, ""},
        {directory / "absent", ReadResult::CannotOpen, ""},
        {directory.path(), ReadResult::CannotOpen, ""},
        {"/dev/zero", ReadResult::TooLarge, ""},
        {fifo, ReadResult::TimedOut, ""},
        {pipe, ReadResult::Read, "piped"},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const SourceContents contents = readSourceContents(c.path, 10, 200ms);
        EXPECT_EQ(contents.result, c.result) << c.path;
        EXPECT_EQ(contents.bytes, c.bytes) << c.path;
        // This is far above the 200 ms timeout, so only a read that blocks fails here.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << c.path;
    }
    ::close(ends[0]);
}

}  // namespace
}  // namespace zav::platform
