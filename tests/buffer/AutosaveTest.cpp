#include "BufferTestSupport.h"
#include "LoadingTestSupport.h"

#include "buffer/Autosave.h"
#include "buffer/BufferRegistry.h"
#include "buffer/Encoding.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>

namespace zav {
namespace {

using namespace std::string_literals;
using test::readFile;

class AutosaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldDirectory = settings().autosaveDirectory.get();
        settings().autosaveDirectory.set(copies);
    }
    void TearDown() override
    {
        releaseBuffers(this);
        settings().autosaveDirectory.set(oldDirectory);
    }

    // A buffer of the registry named after a file (which need not exist), with
    // unsaved text.
    TextBuffer& edited(const std::string& name, std::string_view text)
    {
        TextBuffer& buffer = registerBuffer(this, std::make_unique<TextBuffer>(name));
        test::insertAt(buffer, 0, text);
        return buffer;
    }

    std::vector<std::string> copyNames() const
    {
        return std::filesystem::exists(copies) ? test::directoryEntries(copies) : std::vector<std::string>{};
    }

    test::TempDirectory directory;
    const std::string copies = directory / "ASV";  // without its '/': the setting may lack it
    std::string oldDirectory;
    test::ScopedSetting on{settings().autosave, 1};
};

TEST_F(AutosaveTest, ModifiedFilesAreCopiedAsTheyWouldBeSaved)
{
    edited(directory / "work/a.txt", "unsaved \x80");
    TextBuffer& utf16 = edited(directory / "work/wide.txt", "w\xE9");
    utf16.setEncoding(Encoding::kUtf16);
    edited("*scratch0*", "scratch text");
    TextBuffer& saved = edited(directory / "work/saved.txt", "as on disk");
    saved.setModified(false, true);

    EXPECT_EQ(autosaveBuffers(), 2);
    EXPECT_EQ(copyNames(), (std::vector<std::string>{"Autosaved_a.txt", "Autosaved_wide.txt"}));
    EXPECT_EQ(readFile(copies + "/Autosaved_a.txt"), "unsaved \x80");
    EXPECT_EQ(readFile(copies + "/Autosaved_wide.txt"), "\xFF\xFEw\0\xE9\0"s);
    struct stat info {};
    ASSERT_EQ(::stat((copies + "/Autosaved_a.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(copies.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    // The files themselves are never written.
    EXPECT_FALSE(std::filesystem::exists(directory / "work"));
}

// Two open files named a.txt: each keeps a copy of its own. The first one
// copied keeps the plain name for the run; the other's names its whole path.
TEST_F(AutosaveTest, TheSameFileNameFromTwoDirectoriesGetsTwoCopies)
{
    TextBuffer& first = edited("/home/ann/a.txt", "first");
    TextBuffer& second = edited("/home/ann/old/a.txt", "second");  // the newer: copied first
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(autosaveBuffers(), 2);
        EXPECT_EQ(copyNames(), (std::vector<std::string>{"Autosaved_%2Fhome%2Fann%2Fa.txt", "Autosaved_a.txt"}));
        EXPECT_EQ(readFile(copies + "/Autosaved_a.txt"), round == 0 ? "second" : "2second");
        EXPECT_EQ(readFile(copies + "/Autosaved_%2Fhome%2Fann%2Fa.txt"), round == 0 ? "first" : "1first");
        test::insertAt(first, 0, "1");
        test::insertAt(second, 0, "2");
    }
}

TEST_F(AutosaveTest, ABuffersCopiesGoWithIt)
{
    const int otherControl = 0;
    TextBuffer& other = registerBuffer(&otherControl, std::make_unique<TextBuffer>("/elsewhere/a.txt"));
    test::insertAt(other, 0, "other");
    edited(directory / "a.txt", "mine");  // the newer: copied first, under the plain name
    EXPECT_EQ(autosaveBuffers(), 2);
    ASSERT_EQ(copyNames().size(), 2u);

    // A copy an earlier run left behind is not this run's to delete.
    const std::string leftOver = directory.write("ASV/Autosaved_b.txt", "from a crash");
    edited(directory / "b.txt", "").setModified(false);

    releaseBuffers(&otherControl);
    EXPECT_EQ(copyNames(), (std::vector<std::string>{"Autosaved_a.txt", "Autosaved_b.txt"}));
    releaseBuffers(this);
    EXPECT_EQ(copyNames(), std::vector<std::string>{"Autosaved_b.txt"});
    EXPECT_EQ(readFile(leftOver), "from a crash");

    // Once the plain name is free again, the next file of that name takes it.
    edited("/third/a.txt", "third");
    EXPECT_EQ(autosaveBuffers(), 1);
    EXPECT_TRUE(std::filesystem::exists(copies + "/Autosaved_a.txt"));
}

TEST_F(AutosaveTest, SwitchedOffNothingIsWrittenButCopiesStillGo)
{
    edited(directory / "a.txt", "text");
    EXPECT_EQ(autosaveBuffers(), 1);
    {
        test::ScopedSetting off(settings().autosave, 0);
        test::insertAt(*findBuffer(directory / "a.txt"), 0, "more ");
        edited(directory / "b.txt", "text");
        EXPECT_EQ(autosaveBuffers(), 0);
        EXPECT_EQ(readFile(copies + "/Autosaved_a.txt"), "text");
        releaseBuffers(this);
        EXPECT_EQ(copyNames(), std::vector<std::string>{});
    }
    // Without a directory there is nothing to write to.
    settings().autosaveDirectory.set("");
    edited(directory / "c.txt", "text");
    EXPECT_EQ(autosaveBuffers(), 0);
}

// A copy that cannot be written whole leaves the last whole one in place.
TEST_F(AutosaveTest, AFailedCopyLeavesTheLastWholeOne)
{
    TextBuffer& buffer = edited(directory / "a.txt", "small");
    EXPECT_EQ(autosaveBuffers(), 1);
    test::insertAt(buffer, 0, std::string(1 << 20, 'x'));

    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int written = autosaveBuffers();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(written, 0);
    EXPECT_EQ(readFile(copies + "/Autosaved_a.txt"), "small");
    EXPECT_EQ(copyNames(), std::vector<std::string>{"Autosaved_a.txt"});
}

// The thread writes copies while the text is being edited and buffers come and
// go (run under ThreadSanitizer).
TEST_F(AutosaveTest, TheThreadCopiesWhileBuffersAreEdited)
{
    test::ScopedSetting interval(settings().autosaveInterval, 1);
    TextBuffer& buffer = edited(directory / "a.txt", "start");
    auto thread = std::make_unique<AutosaveThread>();
    ASSERT_TRUE(thread->start());

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int edits = 0;
    const int control = 0;
    while (std::chrono::steady_clock::now() < deadline && (edits < 200 || copyNames().size() < 1)) {
        test::insertAt(buffer, 0, "x");
        TextBuffer& passing = registerBuffer(&control, std::make_unique<TextBuffer>(directory / "passing.txt"));
        test::insertAt(passing, 0, "p");
        releaseBuffers(&control);
        ++edits;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    thread->stop();
    ASSERT_TRUE(thread->waitFinished(10000));
    ASSERT_TRUE(std::filesystem::exists(copies + "/Autosaved_a.txt"));
    const std::string copy = readFile(copies + "/Autosaved_a.txt");
    EXPECT_EQ(copy.substr(copy.size() - 5), "start");
    EXPECT_EQ(copy.find_first_not_of('x'), copy.size() - 5);
}

}  // namespace
}  // namespace zav
