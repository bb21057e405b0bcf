#include "BufferTestSupport.h"
#include "LoadingTestSupport.h"

#include "buffer/BufferLoader.h"
#include "buffer/BufferSaving.h"
#include "buffer/Encoding.h"
#include "buffer/FileError.h"
#include "tests/support/OrdinaryUser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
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

struct stat statusOf(const std::string& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info;
}

std::string attribute(const std::string& path, const char* name)
{
    char value[256];
    const ssize_t length = ::getxattr(path.c_str(), name, value, sizeof value);
    return length < 0 ? "(none)" : std::string(value, static_cast<std::size_t>(length));
}

// Loads the file into a fresh buffer, puts text in front and saves it; the
// save's error code.
int editAndSave(const std::string& file, std::string_view inFront)
{
    auto buffer = std::make_unique<TextBuffer>(file);
    BufferLoader loader(*buffer, file, nullptr);
    loader.load();
    test::insertAt(*buffer, 0, inFront);
    return saveBuffer(*buffer);
}

// The backup's name is the editor's own choice. Another user may plant a link
// there (in a shared directory); the next save must neither follow it to the
// file it names nor fail to keep a backup.
std::string backupThroughAPlantedLink()
{
    test::Failures failures;
    const test::TempDirectory directory;
    const std::string file = directory.write("notes.txt", "old");
    const std::string victim = directory.write("victim", "precious");
    std::filesystem::create_symlink(victim, directory / "notes.BAK");
    const test::ScopedSetting backups(settings().backupfiles, 1);
    failures.expect(editAndSave(file, "new ") == FileError::kNone, "the save failed");
    failures.expect(readFile(file) == "new old", "the file holds " + readFile(file));
    failures.expect(readFile(victim) == "precious", "the link led the backup over its target");
    failures.expect(!std::filesystem::is_symlink(directory / "notes.BAK"), "the backup is still the planted link");
    failures.expect(readFile(directory / "notes.BAK") == "old", "the backup holds " + readFile(directory / "notes.BAK"));
    return failures.text();
}

// An access list granting nobody (65534) reading, as the system stores it.
std::string accessListGrantingNobody()
{
    std::string list;
    const auto add32 = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            list += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const auto entry = [&](std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
        add32(tag | (static_cast<std::uint32_t>(permissions) << 16));
        add32(id);
    };
    add32(2);  // version
    entry(0x01, 6, ~0u);    // owner: read, write
    entry(0x02, 4, 65534);  // the named user: read
    entry(0x04, 4, ~0u);    // group: read
    entry(0x10, 4, ~0u);    // mask: read
    entry(0x20, 4, ~0u);    // others: read
    return list;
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

// The file size limit makes the write fail halfway, as a full disk would: the
// file keeps its old text whether it was to be replaced or, having a second
// link, rewritten in place.
TEST_F(BufferSavingTest, ASaveThatCannotWriteLeavesTheFileAsItWas)
{
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "in place" : "replaced");
        const test::TempDirectory here;
        const std::string file = here.write("f", "the original");
        if (linked) {
            ASSERT_EQ(::link(file.c_str(), (here / "link").c_str()), 0);
        }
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
        const std::vector<std::string> left = linked ? std::vector<std::string>{"f", "link"} : std::vector<std::string>{"f"};
        EXPECT_EQ(test::directoryEntries(here.path()), left);
    }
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
    const std::optional<std::string> result = test::runAsOrdinaryUser([] {
        test::Failures failures;
        const test::TempDirectory here;
        const std::string readOnly = here.write("read-only", "keep");
        ::chmod(readOnly.c_str(), 0444);
        const int error = editAndSave(readOnly, "do not ");
        failures.expect(error == FileError::kCannotOpen, "the save gave " + std::to_string(error));
        failures.expect(readFile(readOnly) == "keep", "the file holds " + readFile(readOnly));
        return failures.text();
    });
    if (!result)
        GTEST_SKIP() << "no ordinary user to run as";
    EXPECT_EQ(*result, "");
}

TEST_F(BufferSavingTest, APlantedLinkCannotRedirectTheBackup)
{
    EXPECT_EQ(backupThroughAPlantedLink(), "");
    const std::optional<std::string> asUser = test::runAsOrdinaryUser(backupThroughAPlantedLink);
    if (!asUser)
        GTEST_SKIP() << "no ordinary user to run as";
    EXPECT_EQ(*asUser, "");
}

// What a file has besides its bytes would be lost if a new file took its place:
// every case keeps the same trait before and after the save, with backups on (the
// backup is the copy that keeps the old text safe) and off (a copy of its own).
TEST_F(BufferSavingTest, HardLinksOwnerAccessListsAndAttributesSurviveASave)
{
    struct Case {
        std::string name;
        std::function<bool(const std::string& file)> give;  // false: cannot be set up here
        std::function<std::string(const std::string& file)> trait;
    };
    const Case cases[] = {
        {"hard link",
         [](const std::string& file) { return ::link(file.c_str(), (file + ".link").c_str()) == 0; },
         [](const std::string& file) {
             return std::to_string(statusOf(file).st_ino) + (readFile(file + ".link") == readFile(file) ? "" : " apart");
         }},
        {"extended attribute",
         [](const std::string& file) { return ::setxattr(file.c_str(), "user.zav.note", "kept", 4, 0) == 0; },
         [](const std::string& file) { return attribute(file, "user.zav.note"); }},
        {"access list",
         [](const std::string& file) {
             const std::string list = accessListGrantingNobody();
             return ::setxattr(file.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) == 0;
         },
         [](const std::string& file) { return attribute(file, "system.posix_acl_access"); }},
        {"owner and group",
         [](const std::string& file) { return ::chown(file.c_str(), 65534, 65534) == 0; },
         [](const std::string& file) {
             return std::to_string(statusOf(file).st_uid) + ":" + std::to_string(statusOf(file).st_gid);
         }},
    };
    for (const int backups : {0, 1}) {
        const test::ScopedSetting backupSetting(settings().backupfiles, backups);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + (backups ? " with backups" : ""));
            const test::TempDirectory here;
            const std::string file = here.write("kept.txt", "old");
            if (!c.give(file)) {
                std::cout << "[ SKIPPED  ] " << c.name << ": cannot be given here\n";
                continue;
            }
            const std::string before = c.trait(file);
            EXPECT_EQ(editAndSave(file, "new "), FileError::kNone);
            EXPECT_EQ(readFile(file), "new old");
            EXPECT_EQ(c.trait(file), before);
            if (backups) {
                EXPECT_EQ(readFile(here / "kept.BAK"), "old");
            }
            // Nothing else is left beside the file.
            EXPECT_EQ(test::directoryEntries(here.path()).size(), 1u + backups + (c.name == "hard link"));
        }
    }
}

// An ordinary user may save a file they may write even where they may not make
// a new one, and a file of somebody else's they may write stays that person's.
TEST_F(BufferSavingTest, OrdinaryUsersSaveWhatTheyMayWriteWithoutTakingItOver)
{
    const bool superuser = ::geteuid() == 0;
    const uid_t user = superuser ? 65534 : ::geteuid();
    const test::TempDirectory directory;
    const std::string locked = directory.write("locked/file.txt", "old");
    const std::string shared = directory.write("shared/file.txt", "old");
    const std::string config = directory.mkdir("config");
    ::chmod(directory.path().c_str(), 0755);
    for (const std::string& mine : {directory / "locked", locked, directory / "shared", config})
        ASSERT_EQ(::chown(mine.c_str(), user, user), 0);
    ::chmod(shared.c_str(), 0666);  // the superuser's, when there is one
    ::chmod((directory / "locked").c_str(), 0555);

    const auto check = [&] {
        test::Failures failures;
        const test::ScopedEnvironment configHome("XDG_CONFIG_HOME", config.c_str());
        for (const int backups : {0, 1}) {
            const test::ScopedSetting backupSetting(settings().backupfiles, backups);
            const std::string suffix = backups ? " (backups on)" : "";
            std::ofstream(locked, std::ios::binary) << "old";
            std::ofstream(shared, std::ios::binary) << "old";
            const int error = editAndSave(locked, "new ");
            failures.expect(error == FileError::kNone, "saving in a read-only folder gave " + std::to_string(error) + suffix);
            failures.expect(readFile(locked) == "new old", "the file holds " + readFile(locked) + suffix);
            failures.expect(test::directoryEntries(directory / "locked") == std::vector<std::string>{"file.txt"},
                            "something was left in the read-only folder" + suffix);
            failures.expect(!std::filesystem::exists(config + "/Zav") || test::directoryEntries(config + "/Zav").empty(),
                            "a copy was left behind" + suffix);
            if (superuser) {
                failures.expect(editAndSave(shared, "new ") == FileError::kNone, "the shared file was not saved" + suffix);
                failures.expect(readFile(shared) == "new old", "the shared file holds " + readFile(shared));
                failures.expect(statusOf(shared).st_uid == 0, "the shared file changed hands" + suffix);
            }
        }
        return failures.text();
    };
    const std::optional<std::string> result = test::runAsOrdinaryUser(check);
    if (!result)
        GTEST_SKIP() << "no ordinary user to run as";
    EXPECT_EQ(*result, "");
}

// A buffer that holds only part of its file would cut the file short: the user
// says yes or nothing is written. Saving it elsewhere needs no question.
TEST_F(BufferSavingTest, APartlyLoadedBufferDoesNotCutItsFileShortUnasked)
{
    const std::string file = directory.write("f", "whole text");
    struct Case {
        long long leftOut;
        int answer;
        std::string question;
        int error;
        std::string onDisk;
    };
    const Case cases[] = {
        {1234, MessageBox::kAnswerNo, formatString(223, {file, 1234}), FileError::kCancelled, "whole text"},
        {0, MessageBox::kAnswerCancel, formatString(224, {file}), FileError::kCancelled, "whole text"},
        {1234, MessageBox::kAnswerYes, formatString(223, {file, 1234}), FileError::kNone, "part"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        buffer = std::make_unique<TextBuffer>(file);
        test::insertAt(*buffer, 0, "part");
        buffer->setPartlyLoaded(true, c.leftOut);
        ui.answer = c.answer;
        const std::size_t asked = ui.messages().size();
        EXPECT_EQ(saveBuffer(*buffer), c.error);
        ASSERT_EQ(ui.messages().size(), asked + 1);
        EXPECT_EQ(ui.messages().back().title, lookupString(159));
        EXPECT_EQ(ui.messages().back().text, c.question);
        EXPECT_EQ(ui.messages().back().type, MessageBox::kWarningYesNo);
        EXPECT_EQ(readFile(file), c.onDisk);
        EXPECT_EQ(buffer->modified(), c.error != FileError::kNone);
        EXPECT_EQ(buffer->partlyLoaded(), c.error != FileError::kNone);
    }

    // Saved under another name, the whole buffer is in that file.
    buffer = std::make_unique<TextBuffer>(file);
    test::insertAt(*buffer, 0, "part");
    buffer->setPartlyLoaded(true, 10);
    const std::size_t asked = ui.messages().size();
    EXPECT_EQ(saveBufferAs(*buffer, directory / "other", Encoding::kAnsi), FileError::kNone);
    EXPECT_EQ(ui.messages().size(), asked);
    EXPECT_FALSE(buffer->partlyLoaded());
    // ...but not under another name for the same file.
    std::filesystem::create_symlink(file, directory / "alias");
    buffer->setName(file);
    buffer->setPartlyLoaded(true, 10);
    ui.answer = MessageBox::kAnswerNo;
    EXPECT_EQ(saveBufferAs(*buffer, directory / "alias", Encoding::kAnsi), FileError::kCancelled);
    EXPECT_EQ(buffer->name(), file);
    EXPECT_EQ(readFile(file), "part");
}

// Waits (up to a second) until the file begins with the prefix.
bool waitForPrefix(const std::string& file, std::string_view prefix)
{
    for (int i = 0; i < 100000; ++i) {
        std::ifstream in(file, std::ios::binary);
        std::string head(prefix.size(), '\0');
        if (in.read(head.data(), static_cast<std::streamsize>(head.size())) && head == prefix)
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(10));
    }
    return false;
}

// A child saves a large file and is killed at a random moment, many times over:
// half of the kills fall anywhere in the save, half while the new text is
// reaching the file. After each kill the file holds its whole old or whole new
// text; rewritten in place (it has a second link) it may hold a mix, and then the
// old text is whole in the backup or in the copy left beside it. The backup is
// always whole.
TEST_F(BufferSavingTest, ASaveKilledAtAnyMomentLosesNoText)
{
    constexpr int kRuns = 20;
    std::mt19937 random(std::random_device{}());
    std::string oldText;
    std::string newText;
    for (int line = 0; oldText.size() < 4'000'000; ++line) {
        oldText += "old line " + std::to_string(line) + " of the text as it was on disk\n";
        newText += "new line " + std::to_string(line) + ", as the editor holds it now\n";
    }
    const std::string olderBackup = "the backup of an earlier save";
    const std::string file = directory / "big.txt";
    const std::string backup = directory / "big.BAK";

    const auto prepare = [&](bool linked) {
        std::filesystem::remove_all(directory.path());
        std::filesystem::create_directories(directory.path());
        directory.write("big.txt", oldText);
        directory.write("big.BAK", olderBackup);
        if (linked) {
            ASSERT_EQ(::link(file.c_str(), (directory / "link").c_str()), 0);
        }
    };
    // Saves the new text in a child; returns it unreaped.
    const auto startSaving = [&] {
        // What waits in the output buffers must not be written twice.
        std::cout.flush();
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            auto saving = std::make_unique<TextBuffer>(file);
            test::insertAt(*saving, 0, newText);
            ::_exit(saveBuffer(*saving) == FileError::kNone ? 0 : 1);
        }
        return child;
    };

    for (const bool linked : {false, true}) {
        for (const int backups : {0, 1}) {
            SCOPED_TRACE(std::string(linked ? "in place" : "replaced") + (backups ? ", backups on" : ""));
            const test::ScopedSetting backupSetting(settings().backupfiles, backups);
            // How long a whole save takes here, so that the kills spread over it.
            prepare(linked);
            const auto start = std::chrono::steady_clock::now();
            int status = 0;
            ::waitpid(startSaving(), &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            ASSERT_EQ(readFile(file), newText);
            const auto duration = std::chrono::steady_clock::now() - start;
            const auto span = std::chrono::duration_cast<std::chrono::microseconds>(duration).count() * 5 / 4;

            int mixed = 0;
            for (int run = 0; run < kRuns; ++run) {
                prepare(linked);
                const pid_t child = startSaving();
                if (run % 2 == 0 || !waitForPrefix(file, "new"))
                    std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<unsigned>(span + 1)));
                else
                    std::this_thread::sleep_for(std::chrono::microseconds(random() % 1000));
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);

                const std::string onDisk = readFile(file);
                const std::string backedUp = readFile(backup);
                EXPECT_TRUE(backedUp == olderBackup || (backups && backedUp == oldText)) << "run " << run;
                if (onDisk == oldText || onDisk == newText)
                    continue;
                ++mixed;
                EXPECT_TRUE(linked) << "a replaced file was seen half written in run " << run;
                bool oldTextKept = false;
                for (const std::string& name : test::directoryEntries(directory.path()))
                    oldTextKept = oldTextKept || readFile(directory / name) == oldText;
                EXPECT_TRUE(oldTextKept) << "the old text is lost in run " << run;
            }
            std::cout << "[          ] " << mixed << " of " << kRuns << " kills caught the file being rewritten\n";
        }
    }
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
