#include "BufferTestSupport.h"
#include "LoadingTestSupport.h"

#include "buffer/BufferConversion.h"
#include "buffer/BufferLoader.h"
#include "buffer/BufferRegistry.h"
#include "buffer/Encoding.h"
#include "buffer/FileError.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace zav {
namespace {

using namespace std::string_literals;
using test::readFile;

// Records what a load shows in the information bar.
class RecordingProgress : public ProgressDisplay {
public:
    void setMessage(std::string_view text) override { shown.emplace_back(text); }
    void clearMessage() override { shown.emplace_back("(cleared)"); }
    std::vector<std::string> shown;
};

// Waits for loaded() as an edit control does.
class LoadWaiter : public LoadObserver {
public:
    void loaded(bool longLines, bool reloaded) override
    {
        std::lock_guard lock(mutex_);
        calls.push_back({longLines, reloaded});
        changed_.notify_all();
    }
    bool waitForCall(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return calls.size() >= count; });
    }
    std::vector<std::pair<bool, bool>> calls;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
};

// A text with every kind of character, 13 bytes of UTF-8 per round: "a", "é"
// (2 bytes), "€" (3), an emoji (4, becomes '?'), "e" with a combining accent
// (1 + 2). 13 is prime to the chunk size, so over 13 chunks the cut between
// two chunks falls at every offset inside the round.
const std::string kUtf8Round = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "e\xCC\x81";
const std::string kAnsiRound = "a\xE9\x80?\xE9";
// The same as UTF-16LE: 7 units per round, prime to the 2582 units of a chunk.
const std::string kUtf16Round = "a\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE" "e\0\x01\x03"s;

std::string repeat(const std::string& round, std::size_t times)
{
    std::string text;
    text.reserve(round.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += round;
    return text;
}

class BufferLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { test::loadInstalledStrings(); }

    // Loads the file into the buffer on this thread; returns the error code.
    int load(const std::string& file, BufferLoader::Kind kind = BufferLoader::Kind::open,
             ProgressDisplay* progress = nullptr)
    {
        BufferLoader loader(*buffer, file, progress, kind);
        loader.load();
        replaced = loader.replacedCharacters();
        return loader.errorCode();
    }

    test::TempDirectory directory;
    test::ScriptedUserInterface ui;
    std::unique_ptr<TextBuffer> buffer = std::make_unique<TextBuffer>("*loading*");
    std::size_t replaced = 0;
};

TEST_F(BufferLoaderTest, FilesComeInWithTheirEncodingAndWithoutTheirMark)
{
    struct Case {
        std::string name;
        std::string bytes;
        std::string text;
        int encoding;
    };
    const Case cases[] = {
        {"ansi", "int x;\r\n\x80\xE9\n", "int x;\r\n\x80\xE9\n", Encoding::kAnsi},
        {"utf8", "\xEF\xBB\xBFint \xE2\x82\xAC;\n", "int \x80;\n", Encoding::kUtf8},
        {"utf16", "\xFF\xFEi\0n\0t\0\r\0\n\0"s, "int\r\n", Encoding::kUtf16},
        {"utf16be", "\xFE\xFF\0i\0n\0t"s, "int", Encoding::kUtf16},
        {"mark only", "\xEF\xBB\xBF", "", Encoding::kUtf8},
        {"empty", "", "", Encoding::kAnsi},
        // A mark further on is just bytes.
        {"late mark", std::string(BufferLoader::kChunkSize, 'x') + "\xEF\xBB\xBF",
         std::string(BufferLoader::kChunkSize, 'x') + "\xEF\xBB\xBF", Encoding::kAnsi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buffer = std::make_unique<TextBuffer>("*loading*");
        EXPECT_EQ(load(directory.write(c.name, c.bytes)), FileError::kNone);
        EXPECT_EQ(test::textOf(*buffer), c.text);
        EXPECT_EQ(buffer->encoding(), c.encoding);
        EXPECT_FALSE(buffer->modified());
        EXPECT_TRUE(buffer->loaded());
        EXPECT_FALSE(buffer->undoHistory().canUndo());
        EXPECT_EQ(buffer->fileTime(), readFileTime(directory / c.name));
    }
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(BufferLoaderTest, AskedBeforeConvertingTheAnswerNoKeepsTheRawBytes)
{
    test::ScopedSetting ask(settings().askBeforeConverting, 1);
    const std::string bytes = "\xEF\xBB\xBFn\xC3\xA9";
    const std::string file = directory.write("f", bytes);

    ui.answer = MessageBox::kAnswerNo;
    load(file);
    EXPECT_EQ(test::textOf(*buffer), bytes);
    EXPECT_EQ(buffer->encoding(), Encoding::kAnsi);
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].title, lookupString(238));
    EXPECT_EQ(ui.messages()[0].text, lookupString(239));
    EXPECT_EQ(ui.messages()[0].type, MessageBox::kWarningYesNo);

    // The headless interface answers neither yes nor no: that converts.
    for (const int answer : {MessageBox::kAnswerYes, MessageBox::kAnswerCancel}) {
        ui.answer = answer;
        buffer = std::make_unique<TextBuffer>("*loading*");
        load(file);
        EXPECT_EQ(test::textOf(*buffer), "n\xE9");
        EXPECT_EQ(buffer->encoding(), Encoding::kUtf8);
    }

    // With the setting off nobody is asked.
    test::ScopedSetting dontAsk(settings().askBeforeConverting, 0);
    buffer = std::make_unique<TextBuffer>("*loading*");
    load(file);
    EXPECT_EQ(ui.messages().size(), 3u);
}

// The question waits for the user-interface thread, which may be painting this
// very buffer: the loader must not hold the buffer while it asks.
TEST_F(BufferLoaderTest, TheQuestionIsAskedWithoutHoldingTheBuffer)
{
    test::ScopedSetting ask(settings().askBeforeConverting, 1);
    bool couldRead = false;
    ui.whileShown = [&] {
        std::thread painter([&] {
            const int slot = buffer->readRequest(nullptr, 5000);
            couldRead = slot >= 0;
            if (couldRead)
                buffer->readRelease(slot);
        });
        painter.join();
    };
    load(directory.write("f", "\xEF\xBB\xBFx"));
    EXPECT_TRUE(couldRead);
}

TEST_F(BufferLoaderTest, CharactersWithoutAByteAreReplacedAndTheUserIsTold)
{
    const std::string file = directory.write("f", "\xEF\xBB\xBF\xE6\x97\xA5 \xE6\x9C\xAC\n");
    load(file);
    EXPECT_EQ(test::textOf(*buffer), "? ?\n");
    EXPECT_EQ(replaced, 2u);
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].title, lookupString(238));
    EXPECT_EQ(ui.messages()[0].text, formatString(221, {2, file}));
    EXPECT_NE(ui.messages()[0].text.find("\"?\""), std::string::npos);
}

// Characters cut by a chunk boundary come out whole at every offset of the cut.
TEST_F(BufferLoaderTest, SequencesStraddlingChunksComeOutWhole)
{
    const std::size_t rounds = 13 * BufferLoader::kChunkSize / kUtf8Round.size() + 20;
    load(directory.write("utf8", "\xEF\xBB\xBF" + repeat(kUtf8Round, rounds)));
    EXPECT_EQ(test::textOf(*buffer), repeat(kAnsiRound, rounds));
    EXPECT_EQ(replaced, rounds);

    const std::size_t pairs = 7 * BufferLoader::kChunkSize / kUtf16Round.size() + 20;
    buffer = std::make_unique<TextBuffer>("*loading*");
    load(directory.write("utf16", "\xFF\xFE" + repeat(kUtf16Round, pairs)));
    EXPECT_EQ(test::textOf(*buffer), repeat(kAnsiRound, pairs));
    EXPECT_EQ(replaced, pairs);
}

TEST_F(BufferLoaderTest, ProgressIsShownInStepsOfTenThenCleared)
{
    RecordingProgress progress;
    load(directory.write("f", std::string(40 * BufferLoader::kChunkSize, 'x')), BufferLoader::Kind::open, &progress);
    std::vector<std::string> expected;
    for (int percent = 0; percent <= 100; percent += 10)
        expected.push_back(formatString(79, {percent}));
    expected.emplace_back("(cleared)");
    EXPECT_EQ(progress.shown, expected);
    EXPECT_EQ(progress.shown[3], "Loading 30%");

    // A one-off visit shows nothing.
    RecordingProgress quiet;
    buffer = std::make_unique<TextBuffer>("*loading*");
    load(directory / "f", BufferLoader::Kind::visit, &quiet);
    EXPECT_TRUE(quiet.shown.empty());
}

// A line is long when it is longer than 5000 bytes however the chunks cut it,
// and a reload reports what the new text holds.
TEST_F(BufferLoaderTest, LongLinesAreFoundAcrossChunksAndReportedFromTheNewText)
{
    LoadWaiter waiter;
    buffer->addLoadObserver(&waiter);
    // 5001 bytes split 2600 / 2401 by the first chunk's end.
    const std::string longAcross = std::string(BufferLoader::kChunkSize - 2600, '\n') + std::string(5001, 'x');
    load(directory.write("long", longAcross));
    std::string shortLines(20000, 'x');
    for (const std::size_t newline : {4000, 8000, 12000, 16000})
        shortLines[newline] = '\n';
    load(directory.write("short", shortLines), BufferLoader::Kind::reload);
    load(directory.write("exact", std::string(5000, 'x') + "\n"), BufferLoader::Kind::reload);
    load(directory.write("at most", std::string(4999, 'x') + "\n" + std::string(5000, 'y')), BufferLoader::Kind::reload);
    // (The newline counts as part of its line.)
    EXPECT_EQ(waiter.calls,
              (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {true, true}, {false, true}}));
    buffer->removeLoadObserver(&waiter);
}

TEST_F(BufferLoaderTest, AReloadReplacesTheTextWithoutNotesOrUndo)
{
    test::insertAt(*buffer, 0, "old text, edited");
    ASSERT_TRUE(buffer->modified());
    load(directory.write("f", "new"), BufferLoader::Kind::reload);
    EXPECT_EQ(test::textOf(*buffer), "new");
    EXPECT_FALSE(buffer->modified());
    EXPECT_FALSE(buffer->undoHistory().canUndo());
    EXPECT_EQ(buffer->verifyIntegrity(), "");
}

TEST_F(BufferLoaderTest, FilesThatCannotBeOpenedLoadEmptyAndTheUserHearsWhy)
{
    // A new file: nothing to tell.
    EXPECT_EQ(load(directory / "missing"), FileError::kCannotOpen);
    EXPECT_EQ(test::textOf(*buffer), "");
    EXPECT_TRUE(buffer->loaded());
    EXPECT_TRUE(ui.messages().empty());

    // A directory and a fifo (which must not hang the loader) are not files.
    const std::string fifo = directory / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& name : {directory.mkdir("folder"), fifo}) {
        buffer = std::make_unique<TextBuffer>("*loading*");
        EXPECT_EQ(load(name), FileError::kCannotOpen);
        EXPECT_EQ(test::textOf(*buffer), "");
        EXPECT_TRUE(buffer->loaded());
    }
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[1].title, lookupString(156));
    EXPECT_EQ(ui.messages()[1].text, fifo);
}

TEST_F(BufferLoaderTest, AReloadOfAVanishedFileKeepsTheText)
{
    LoadWaiter waiter;
    buffer->addLoadObserver(&waiter);
    test::insertAt(*buffer, 0, "unsaved work");
    EXPECT_EQ(load(directory / "gone", BufferLoader::Kind::reload), FileError::kCannotOpen);
    EXPECT_EQ(test::textOf(*buffer), "unsaved work");
    EXPECT_TRUE(buffer->modified());
    EXPECT_TRUE(waiter.calls.empty());
    buffer->removeLoadObserver(&waiter);
}

// /proc/self/mem is a regular file whose first page cannot be read.
TEST_F(BufferLoaderTest, AFailedReadKeepsWhatWasReadAndWarns)
{
    EXPECT_EQ(load("/proc/self/mem"), FileError::kCannotRead);
    EXPECT_EQ(test::textOf(*buffer), "");
    EXPECT_TRUE(buffer->loaded());
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].title, lookupString(158));
    EXPECT_EQ(ui.messages()[0].text, formatString(222, {"/proc/self/mem"}));
    // Saving would cut the file short; a complete reload ends that.
    EXPECT_TRUE(buffer->partlyLoaded());
    EXPECT_EQ(load(directory.write("f", "x"), BufferLoader::Kind::reload), FileError::kNone);
    EXPECT_FALSE(buffer->partlyLoaded());
}

TEST_F(BufferLoaderTest, AOneOffVisitTellsTheViews)
{
    struct Counter : BufferObserver {
        void inserted(TextBuffer&, int, Position, Position length, Position) override { bytes += length; }
        Position bytes = 0;
    } views, windows;
    buffer->addViewObserver(&views);
    buffer->addWindowObserver(&windows);
    load(directory.write("f", std::string(3 * BufferLoader::kChunkSize, 'v')), BufferLoader::Kind::visit);
    EXPECT_EQ(views.bytes, 3 * static_cast<Position>(BufferLoader::kChunkSize));
    EXPECT_EQ(windows.bytes, 0);
    load(directory / "f", BufferLoader::Kind::reload);
    EXPECT_EQ(views.bytes, 3 * static_cast<Position>(BufferLoader::kChunkSize));
    buffer->removeViewObserver(&views);
    buffer->removeWindowObserver(&windows);
}

// The control that opened a file may close while it loads: the buffer lives
// until the loader is done with it.
TEST_F(BufferLoaderTest, ARegisteredBufferOutlivesItsControlsWhileItLoads)
{
    const int control = 0;
    const std::string file = directory.write("f", "text");
    TextBuffer& shared = registerBuffer(&control, std::make_unique<TextBuffer>(file));
    auto loader = std::make_unique<BufferLoader>(shared, file, nullptr);
    releaseBuffers(&control);
    ASSERT_EQ(findBuffer(file), &shared);
    loader->load();
    EXPECT_EQ(test::textOf(shared), "text");
    loader.reset();
    EXPECT_EQ(findBuffer(file), nullptr);
}

// Loads on their own threads, two of them converting at the same time, while a
// reader waits for each buffer.
TEST_F(BufferLoaderTest, BackgroundLoadsRunSideBySide)
{
    const std::size_t rounds = 4 * BufferLoader::kChunkSize;
    const std::string utf8 = directory.write("utf8", "\xEF\xBB\xBF" + repeat(kUtf8Round, rounds));
    const std::string utf16 = directory.write("utf16", "\xFF\xFE" + repeat(kUtf16Round, rounds));
    const std::string expected = repeat(kAnsiRound, rounds);

    std::vector<std::unique_ptr<TextBuffer>> buffers;
    std::vector<std::unique_ptr<LoadWaiter>> waiters;
    for (const std::string* file : {&utf8, &utf16, &utf8, &utf16}) {
        buffers.push_back(std::make_unique<TextBuffer>(*file));
        waiters.push_back(std::make_unique<LoadWaiter>());
        buffers.back()->addLoadObserver(waiters.back().get());
        startBufferLoader(*buffers.back(), *file, nullptr, false);
    }
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        ASSERT_TRUE(waiters[i]->waitForCall(1));
        EXPECT_EQ(test::textOf(*buffers[i]), expected) << i;
        EXPECT_FALSE(buffers[i]->modified());
        buffers[i]->removeLoadObserver(waiters[i].get());
    }
    // Each warned once, with its own count.
    ASSERT_TRUE(ui.waitForAnswers(4));
    const auto messages = ui.messages();
    ASSERT_EQ(messages.size(), 4u);
    for (const auto& message : messages)
        EXPECT_NE(message.text.find(std::to_string(rounds) + " characters"), std::string::npos) << message.text;
}

// Lines of varying length, some longer than a block, as one text of size bytes.
std::string linesOfText(std::size_t size)
{
    std::string text;
    text.reserve(size);
    for (std::size_t line = 0; text.size() < size; ++line) {
        const std::size_t length = line % 97 == 0 ? 12000 : line % 13 * 7;
        text.append(length, static_cast<char>('a' + line % 26));
        text += '\n';
    }
    text.resize(size);
    return text;
}

// A loader fills its blocks directly: they must come out as inserting the text
// at the end would make them (every block full but the last), for sizes around a
// block and beyond the size whose memory is taken in one piece, and edits after
// the load must meet the same blocks as in a buffer built by inserting.
TEST_F(BufferLoaderTest, LoadedBlocksAreTheOnesInsertingMakes)
{
    const std::size_t sizes[] = {0, 1, 9999, 10000, 10001, 25000, (std::size_t{17} << 20) + 12345};
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        const std::string text = linesOfText(size);
        buffer = std::make_unique<TextBuffer>("*loading*");
        ASSERT_EQ(load(directory.write("f", text)), FileError::kNone);
        auto inserted = std::make_unique<TextBuffer>();
        test::insertAt(*inserted, 0, text, kSilentEdit);
        EXPECT_EQ(test::blockLengths(*buffer), test::blockLengths(*inserted));
        EXPECT_EQ(buffer->newlineCount(), inserted->newlineCount());
        EXPECT_EQ(test::textOf(*buffer), text);

        // A split inside a block, a removal across blocks, typing at the end.
        const auto edit = [&](TextBuffer& target) {
            const Position end = target.size();
            test::insertAt(target, end / 2, "split");
            test::removeAt(target, end / 3, 15000);
            test::insertAt(target, target.size(), "typed at the end");
        };
        edit(*buffer);
        edit(*inserted);
        EXPECT_EQ(test::blockLengths(*buffer), test::blockLengths(*inserted));
        EXPECT_EQ(test::textOf(*buffer), test::textOf(*inserted));
        EXPECT_EQ(buffer->verifyIntegrity(), "");

        // A reload takes the text back to the file's, blocks and all.
        ASSERT_EQ(load(directory / "f", BufferLoader::Kind::reload), FileError::kNone);
        inserted = std::make_unique<TextBuffer>();
        test::insertAt(*inserted, 0, text, kSilentEdit);
        EXPECT_EQ(test::blockLengths(*buffer), test::blockLengths(*inserted));
        EXPECT_EQ(test::textOf(*buffer), text);
        test::removeAt(*buffer, 0, buffer->size());
        EXPECT_EQ(test::blockLengths(*buffer), std::vector<Position>{0});
        EXPECT_EQ(buffer->verifyIntegrity(), "");
    }
}

TEST_F(BufferLoaderTest, TextInTheBufferIsConvertedFromUnicodeInPlace)
{
    const std::size_t rounds = 13 * 10000 / kUtf8Round.size() + 20;
    {
        WriteAccess access(*buffer);
        buffer->insertText(access.slot(), 0, "\xEF\xBB\xBF" + repeat(kUtf8Round, rounds));
    }
    ASSERT_TRUE(buffer->undoHistory().canUndo());
    EXPECT_EQ(convertFromUnicode(*buffer, Encoding::kUtf8), rounds);
    EXPECT_EQ(test::textOf(*buffer), repeat(kAnsiRound, rounds));
    EXPECT_EQ(buffer->encoding(), Encoding::kUtf8);
    EXPECT_TRUE(buffer->modified());
    EXPECT_FALSE(buffer->undoHistory().canUndo());
    EXPECT_EQ(buffer->newlineCount(), 0);
    EXPECT_EQ(buffer->verifyIntegrity(), "");
    EXPECT_EQ(ui.messages().size(), 1u);

    buffer = std::make_unique<TextBuffer>("*loading*");
    test::insertAt(*buffer, 0, "\xFE\xFF\0a\0\n\x20\xAC"s);
    EXPECT_EQ(convertFromUnicode(*buffer, Encoding::kUtf16), 0u);
    EXPECT_EQ(test::textOf(*buffer), "a\n\x80");
    EXPECT_EQ(buffer->newlineCount(), 1);
    EXPECT_EQ(buffer->encoding(), Encoding::kUtf16);

    // Other codes change nothing.
    EXPECT_EQ(convertFromUnicode(*buffer, 3), 0u);
    EXPECT_EQ(test::textOf(*buffer), "a\n\x80");
    EXPECT_EQ(buffer->encoding(), Encoding::kUtf16);
}

}  // namespace
}  // namespace zav
