#include "BufferTestSupport.h"
#include "LoadingTestSupport.h"

#include "buffer/BufferLoader.h"
#include "buffer/BufferSaving.h"
#include "buffer/Encoding.h"
#include "buffer/FileError.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zav {
namespace {

using namespace std::string_literals;
using test::readFile;

mode_t modeOf(const std::string& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

class BufferSavingTest : public ::testing::Test {
protected:
    void SetUp() override { test::loadInstalledStrings(); }

    // A buffer named after the file, loaded from it.
    TextBuffer& open(const std::string& file)
    {
        buffer = std::make_unique<TextBuffer>(file);
        BufferLoader loader(*buffer, file, nullptr);
        loader.load();
        return *buffer;
    }

    test::TempDirectory directory;
    test::ScriptedUserInterface ui;
    test::ScopedSetting noBackups{settings().backupfiles, 0};
    std::unique_ptr<TextBuffer> buffer;
};

// What comes in goes out byte for byte, in every encoding; an edit is written in
// the file's encoding after its mark.
TEST_F(BufferSavingTest, FilesRoundTripInTheirEncoding)
{
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    struct Case {
        std::string name;
        std::string bytes;
        std::string afterEdit;  // the file after "Z" is typed at the start
    };
    const Case cases[] = {
        {"ansi", everyByte + "\r\n", "Z" + everyByte + "\r\n"},
        {"utf8", "\xEF\xBB\xBFn\xC3\xA9 \xE2\x82\xAC\n", "\xEF\xBB\xBFZn\xC3\xA9 \xE2\x82\xAC\n"},
        {"utf16", "\xFF\xFEn\0\xE9\0\xAC\x20"s, "\xFF\xFEZ\0n\0\xE9\0\xAC\x20"s},
        {"empty", "", "Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = directory.write(c.name, c.bytes);
        open(file);
        EXPECT_EQ(saveBuffer(*buffer), FileError::kNone);
        EXPECT_EQ(readFile(file), c.bytes);
        test::insertAt(*buffer, 0, "Z");
        EXPECT_EQ(saveBuffer(*buffer), FileError::kNone);
        EXPECT_EQ(readFile(file), c.afterEdit);
    }

    // Answered "no", the mark is part of the text and is written as it is.
    test::ScopedSetting ask(settings().askBeforeConverting, 1);
    ui.answer = MessageBox::kAnswerNo;
    const std::string raw = "\xFF\xFEn\0\xE9\0"s;
    const std::string file = directory.write("raw", raw);
    open(file);
    EXPECT_EQ(buffer->encoding(), Encoding::kAnsi);
    EXPECT_EQ(saveBuffer(*buffer), FileError::kNone);
    EXPECT_EQ(readFile(file), raw);
}

TEST_F(BufferSavingTest, ASaveMarksTheBufferSavedAndTellsTheControls)
{
    int checks = 0;
    setSyntaxCheckHook([&](TextBuffer& saved) {
        EXPECT_EQ(&saved, buffer.get());
        ++checks;
    });
    const std::string file = directory.write("a.c", "int");
    open(file);
    test::insertAt(*buffer, 3, " x;");
    ASSERT_TRUE(buffer->modified());
    EXPECT_EQ(saveBuffer(*buffer), FileError::kNone);
    EXPECT_FALSE(buffer->modified());
    EXPECT_TRUE(buffer->undoHistory().atSavedPoint());
    EXPECT_EQ(buffer->fileTime(), readFileTime(file));
    EXPECT_EQ(checks, 1);
    setSyntaxCheckHook({});

    // Undoing past the save leaves the saved point.
    buffer->undo();
    EXPECT_FALSE(buffer->undoHistory().atSavedPoint());
    // Nothing is left beside the file.
    EXPECT_EQ(test::directoryEntries(directory.path()), std::vector<std::string>{"a.c"});
}

// The text is written under a read slot; an edit may slip in before the buffer is
// marked saved. Whenever the buffer says it is unmodified, the file must hold its
// text.
TEST_F(BufferSavingTest, AnEditDuringASaveKeepsTheBufferModified)
{
    const std::string file = directory.write("f", "");
    open(file);
    std::atomic<bool> stop{false};
    std::thread typist([&] {
        while (!stop) {
            test::insertAt(*buffer, 0, "x");
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    int unsound = -1;  // the first save after which the flag lied
    for (int save = 0; save < 40 && unsound < 0; ++save) {
        const int error = saveBuffer(*buffer);
        WriteAccess noEdits(*buffer, false);
        if (error != FileError::kNone || (!buffer->modified() && readFile(file) != test::textOf(*buffer)))
            unsound = save;
    }
    stop = true;
    typist.join();
    EXPECT_EQ(unsound, -1);
}

TEST(FileErrorTest, CodesOneToSevenHaveTheirTextsOthersAreUnknown)
{
    test::loadInstalledStrings();
    for (int code = 1; code <= 7; ++code)
        EXPECT_EQ(fileErrorText(code), lookupString(151 + code)) << code;
    for (const int code : {0, 8, -1})
        EXPECT_EQ(fileErrorText(code), "Unknown error: " + std::to_string(code));
}

TEST(BackupNameTest, TheExtensionOfTheFileNameIsReplaced)
{
    const std::pair<std::string, std::string> cases[] = {
        {"/home/ann/a.txt", "/home/ann/a.BAK"},
        {"/home/ann/archive.tar.gz", "/home/ann/archive.tar.BAK"},
        {"/home/ann/x.", "/home/ann/x.BAK"},
        // A dot in a directory is not an extension: the backup stays beside its file.
        {"/home/ann/docs.old/readme", "/home/ann/docs.old/readme.BAK"},
        // Nor is the dot of a hidden file.
        {"/home/ann/.profile", "/home/ann/.profile.BAK"},
        {"/home/ann/.config.d/.vimrc.local", "/home/ann/.config.d/.vimrc.BAK"},
        {"readme", "readme.BAK"},
    };
    for (const auto& [name, backup] : cases)
        EXPECT_EQ(backupName(name), backup) << name;
}

TEST_F(BufferSavingTest, BackupsHoldTheOldFileWhenSwitchedOn)
{
    test::ScopedSetting backups(settings().backupfiles, 1);
    const std::string file = directory.write("docs.old/readme", "first");
    ::chmod(file.c_str(), 0640);
    open(file);
    test::insertAt(*buffer, 5, " and second");
    EXPECT_EQ(saveBuffer(*buffer), FileError::kNone);
    EXPECT_EQ(readFile(file + ".BAK"), "first");
    EXPECT_EQ(modeOf(file + ".BAK"), 0640u);
    EXPECT_EQ(test::directoryEntries(directory.path()), std::vector<std::string>{"docs.old"});

    // The next save replaces the backup.
    test::insertAt(*buffer, 0, "0 ");
    EXPECT_EQ(saveBuffer(*buffer), FileError::kNone);
    EXPECT_EQ(readFile(file + ".BAK"), "first and second");

    // Switched off: no backup, and a new file has nothing to back up.
    test::ScopedSetting off(settings().backupfiles, 0);
    const std::string other = directory.write("b.txt", "b");
    open(other);
    EXPECT_EQ(saveBuffer(*buffer), FileError::kNone);
    test::ScopedSetting on(settings().backupfiles, 1);
    buffer = std::make_unique<TextBuffer>(directory / "new.txt");
    EXPECT_EQ(saveBuffer(*buffer), FileError::kNone);
    EXPECT_EQ(test::directoryEntries(directory.path()),
              (std::vector<std::string>{"b.txt", "docs.old", "new.txt"}));
}

TEST_F(BufferSavingTest, TheFileKeepsItsPermissions)
{
    const std::string file = directory.write("script.sh", "echo");
    ::chmod(file.c_str(), 0750);
    open(file);
    test::insertAt(*buffer, 4, " hi");
    EXPECT_EQ(saveBuffer(*buffer), FileError::kNone);
    EXPECT_EQ(modeOf(file), 0750u);

    // A new file gets the usual bits, less the umask.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    buffer = std::make_unique<TextBuffer>(directory / "new");
    EXPECT_EQ(saveBuffer(*buffer), FileError::kNone);
    EXPECT_EQ(modeOf(directory / "new"), 0666u & ~mask);
}

TEST_F(BufferSavingTest, ALinkIsFollowedAndStaysALink)
{
    const std::string target = directory.write("real/file.txt", "old");
    std::filesystem::create_directory_symlink(directory / "real", directory / "alias");
    std::filesystem::create_symlink("alias/file.txt", directory / "link");      // relative
    std::filesystem::create_symlink(directory / "link", directory / "chain");  // to a link
    open(directory / "chain");
    test::insertAt(*buffer, 0, "new ");
    EXPECT_EQ(saveBuffer(*buffer), FileError::kNone);
    EXPECT_EQ(readFile(target), "new old");
    EXPECT_TRUE(std::filesystem::is_symlink(directory / "link"));
    EXPECT_TRUE(std::filesystem::is_symlink(directory / "chain"));
    EXPECT_EQ(test::directoryEntries(directory / "real"), std::vector<std::string>{"file.txt"});

    // A link to a file not there yet makes the file.
    std::filesystem::create_symlink("real/later.txt", directory / "dangling");
    buffer = std::make_unique<TextBuffer>(directory / "dangling");
    test::insertAt(*buffer, 0, "later");
    EXPECT_EQ(saveBuffer(*buffer), FileError::kNone);
    EXPECT_EQ(readFile(directory / "real/later.txt"), "later");
    EXPECT_TRUE(std::filesystem::is_symlink(directory / "dangling"));

    // Links in a circle lead nowhere.
    std::filesystem::create_symlink("loop2", directory / "loop1");
    std::filesystem::create_symlink("loop1", directory / "loop2");
    buffer = std::make_unique<TextBuffer>(directory / "loop1");
    EXPECT_EQ(saveBuffer(*buffer), FileError::kCannotOpen);
}

// The file size limit makes the write fail halfway, as a full disk would.
TEST_F(BufferSavingTest, ASaveThatCannotWriteLeavesTheFileAsItWas)
{
    const std::string file = directory.write("f", "the original");
    open(file);
    test::insertAt(*buffer, 0, std::string(1 << 20, 'x'));

    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int error = saveBuffer(*buffer);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(error, FileError::kCannotWrite);
    EXPECT_EQ(fileErrorText(error), lookupString(157));
    EXPECT_EQ(readFile(file), "the original");
    EXPECT_TRUE(buffer->modified());
    EXPECT_EQ(test::directoryEntries(directory.path()), std::vector<std::string>{"f"});
}

TEST_F(BufferSavingTest, NamesThatCannotBeWrittenGiveTheErrorAndChangeNothing)
{
    const std::string names[] = {directory / "missing/f", directory.mkdir("folder"), "*scratch0*", ""};
    for (const std::string& name : names) {
        buffer = std::make_unique<TextBuffer>(name);
        test::insertAt(*buffer, 0, "text");
        EXPECT_EQ(saveBuffer(*buffer), FileError::kCannotOpen) << name;
        EXPECT_TRUE(buffer->modified());
    }
    EXPECT_EQ(test::directoryEntries(directory.path()), std::vector<std::string>{"folder"});
}

// Renaming needs only the directory's permission: a read-only file must still
// refuse to be saved over.
TEST_F(BufferSavingTest, AReadOnlyFileIsNotSavedOver)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    const std::string readOnly = directory.write("read-only", "keep");
    ::chmod(readOnly.c_str(), 0444);
    open(readOnly);
    test::insertAt(*buffer, 0, "do not ");
    EXPECT_EQ(saveBuffer(*buffer), FileError::kCannotOpen);
    EXPECT_EQ(readFile(readOnly), "keep");
    EXPECT_TRUE(buffer->modified());
}

TEST_F(BufferSavingTest, SavingAsRenamesTheBufferOnlyWhenItWorked)
{
    struct Renamed : BufferObserver {
        void nameChanged() override { ++count; }
        int count = 0;
    } views;
    const std::string file = directory.write("a.txt", "text");
    open(file);
    buffer->addViewObserver(&views);

    EXPECT_EQ(saveBufferAs(*buffer, directory / "missing/b.txt", Encoding::kUtf16), FileError::kCannotOpen);
    EXPECT_EQ(buffer->name(), file);
    EXPECT_EQ(buffer->encoding(), Encoding::kAnsi);
    EXPECT_EQ(views.count, 0);

    {
        test::ScopedWorkingDirectory here(directory.path());
        EXPECT_EQ(saveBufferAs(*buffer, "sub/../b.txt", Encoding::kUtf8), FileError::kNone);
    }
    EXPECT_EQ(buffer->name(), directory / "b.txt");
    EXPECT_EQ(buffer->encoding(), Encoding::kUtf8);
    EXPECT_EQ(readFile(directory / "b.txt"), "\xEF\xBB\xBFtext");
    EXPECT_EQ(readFile(file), "text");
    EXPECT_EQ(views.count, 1);
    buffer->removeViewObserver(&views);
}

}  // namespace
}  // namespace zav
