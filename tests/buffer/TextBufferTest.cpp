/*
 * Exercises TextBuffer's observer notifications, write access, modified flag, load reporting,
 * encoding, file time, text copying and in-place overwrites. Recorder logs each BufferObserver and
 * LoadObserver call as a tagged line, so tests can compare exact sequences with ElementsAre and
 * can tell the view list from the window list. The tests show that views hear each edit unless
 * notifyViews is false, and windows hear it unless notifyWindows is false. Windows also get
 * writeFinished each time the writer fully leaves, even after an edit they were not told about.
 * Overwrites keep block layout and newline count and are refused, with no change, when they would
 * leave the text or touch a line break.
 */
#include "BufferTestSupport.h"

#include "tests/support/TempDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace zav {
namespace {

using Buffer = test::WithBuffer;

using test::insertAt;
using test::removeAt;
using test::textOf;
using ::testing::ElementsAre;

// Writes down what a buffer tells it, one line per call. As the views do, it
// reads the inserted bytes through the slot it is given while the writer holds
// the buffer.
class Recorder : public BufferObserver, public LoadObserver {
public:
    // The tag prefixes every log line, so two recorders on the same buffer can be told apart.
    explicit Recorder(std::string tag = "") : tag_(std::move(tag)) {}

    void inserted(TextBuffer& buffer, int slot, Position position, Position length, Position newlines) override
    {
        // Logs the inserted bytes themselves, read through the writer's slot while the call is in
        // progress.
        log.push_back(tag_ + "inserted " + std::to_string(position) + " " + std::to_string(length) + " " +
                      std::to_string(newlines) + " '" + buffer.copyText(slot, position, length) + "'");
    }
    void deleted(TextBuffer&, int, Position position, Position length, Position newlines) override
    {
        // Only position, length and newline count are logged; no bytes are read back.
        log.push_back(tag_ + "deleted " + std::to_string(position) + " " + std::to_string(length) + " " +
                      std::to_string(newlines));
    }
    void overwritten(TextBuffer& buffer, int slot, Position position, Position length) override
    {
        log.push_back(tag_ + "overwritten " + std::to_string(position) + " " + std::to_string(length) + " '" +
                      buffer.copyText(slot, position, length) + "'");
    }
    void modifiedChanged(bool modified) override { log.push_back(tag_ + "modified " + std::to_string(modified)); }
    void nameChanged() override { log.push_back(tag_ + "name"); }
    void writeFinished() override { log.push_back(tag_ + "writeFinished"); }
    void loaded(bool longLines, bool reloaded) override
    {
        log.push_back(tag_ + "loaded " + std::to_string(longLines) + " " + std::to_string(reloaded));
    }

    std::vector<std::string> log;

private:
    std::string tag_;
};

TEST_F(Buffer, EditsTellTheViewsThenTheWindowsAsTheyAsk)
{
    buffer.setModified(true);  // keeps modifiedChanged out of this test
    Recorder views("view ");
    Recorder windows("window ");
    buffer.addViewObserver(&views);
    buffer.addWindowObserver(&windows);
    std::vector<std::string> order;

    insertAt(buffer, 0, "ab\ncd\n");
    // Asks for 100 bytes from a 6-byte text; the report shows the 5 bytes that really went, 2 of
    // them newlines.
    removeAt(buffer, 1, 100);
    // notifyViews false: only the window list hears this insert.
    insertAt(buffer, 1, "x", {.notifyViews = false});
    insertAt(buffer, 2, "y", {.notifyWindows = false});
    // kSilentEdit: neither list hears the insert, yet the windows still get a writeFinished for
    // it.
    insertAt(buffer, 3, "z", kSilentEdit);
    EXPECT_EQ(textOf(buffer), "axyz");

    EXPECT_THAT(views.log, ElementsAre("view inserted 0 6 2 'ab\ncd\n'", "view deleted 1 5 2", "view inserted 2 1 0 'y'"));
    // Each insertAt and removeAt is its own write, so the windows get five writeFinished in all,
    // one for each edit including the two they were not told of.
    EXPECT_THAT(windows.log, ElementsAre("window inserted 0 6 2 'ab\ncd\n'", "window writeFinished",
                                         "window deleted 1 5 2", "window writeFinished", "window inserted 1 1 0 'x'",
                                         "window writeFinished", "window writeFinished", "window writeFinished"));
    buffer.removeViewObserver(&views);
    buffer.removeWindowObserver(&windows);
    insertAt(buffer, 0, "gone");
    // After removal the recorder hears nothing more: the view log keeps its three lines.
    EXPECT_EQ(views.log.size(), 3u);
}

TEST_F(Buffer, WriteFinishedComesWhenTheWriterHasLeftEntirely)
{
    Recorder window;
    buffer.addWindowObserver(&window);
    // Nested write requests get distinct slots. writerDepth counts them, and writeFinished waits
    // until the depth is back to 0.
    const int outer = buffer.writeRequest();
    const int inner = buffer.writeRequest();
    EXPECT_NE(outer, inner);
    EXPECT_EQ(buffer.writerDepth(), 2);
    buffer.writeRelease();
    EXPECT_TRUE(window.log.empty());
    buffer.writeRelease();
    EXPECT_THAT(window.log, ElementsAre("writeFinished"));
    EXPECT_EQ(buffer.writerDepth(), 0);
}

TEST_F(Buffer, SetModifiedTellsTheViewsOnlyOfChanges)
{
    Recorder view;
    buffer.addViewObserver(&view);
    buffer.setModified(true);
    // Setting the flag to the value it already has sends nothing.
    buffer.setModified(true);
    EXPECT_THAT(view.log, ElementsAre("modified 1"));
    insertAt(buffer, 0, "a");
    EXPECT_THAT(view.log, ElementsAre("modified 1", "inserted 0 1 0 'a'"));
    // Clears the flag and tells the views; the next edit raises it again and reports "modified 1"
    // before its own insert line.
    buffer.setModified(false, true);
    insertAt(buffer, 1, "b");
    EXPECT_THAT(view.log, ElementsAre("modified 1", "inserted 0 1 0 'a'", "modified 0", "modified 1", "inserted 1 1 0 'b'"))
        << "an edit sets the flag before it tells of itself";
}

TEST_F(Buffer, NotifyLoadedResetsTheFlagsQuietlyAndTellsTheLoadList)
{
    Recorder view;
    Recorder control;
    buffer.addViewObserver(&view);
    buffer.addLoadObserver(&control);
    // A silent edit still sets the modified flag and leaves loaded false.
    insertAt(buffer, 0, std::string(6000, 'x'), kSilentEdit);
    ASSERT_TRUE(buffer.modified());
    EXPECT_FALSE(buffer.loaded());
    view.log.clear();

    // The first argument reappears as longLines. The flag reset reaches no view, and the load list
    // gets both arguments.
    buffer.notifyLoaded(true, false);
    EXPECT_FALSE(buffer.modified());
    EXPECT_TRUE(buffer.loaded());
    EXPECT_TRUE(buffer.longLines());
    EXPECT_TRUE(view.log.empty());
    EXPECT_THAT(control.log, ElementsAre("loaded 1 0"));

    // A name change is reported to the view list.
    buffer.notifyNameChanged();
    EXPECT_THAT(view.log, ElementsAre("name"));
}

TEST_F(Buffer, AnObserverMayLeaveWhileItIsTold)
{
    // Removes itself during its own notification. Dispatch must survive this, and first hears only
    // the first insert. second may hear zero or one call, so whether it is skipped in the round
    // where first leaves is not pinned down.
    struct Leaver : BufferObserver {
        void inserted(TextBuffer& buffer, int, Position, Position, Position) override
        {
            ++calls;
            buffer.removeViewObserver(this);
        }
        int calls = 0;
    } first, second;
    buffer.addViewObserver(&first);
    buffer.addViewObserver(&second);
    insertAt(buffer, 0, "a");
    insertAt(buffer, 0, "b");
    EXPECT_EQ(first.calls, 1);
    EXPECT_LE(second.calls, 1);
}

TEST_F(Buffer, CharAtWithoutASlotReadsThroughTheWritersSlotInsideAnEdit)
{
    struct Peeker : BufferObserver {
        void inserted(TextBuffer& buffer, int, Position position, Position length, Position) override
        {
            // charAt without a slot, called inside the edit, reads the text through the writer's
            // slot. Asking at size() returns '\0'.
            for (Position p = position; p < position + length; ++p)
                seen += buffer.charAt(p);
            seen += buffer.charAt(buffer.size());  // 0 at the end
        }
        std::string seen;
    } peeker;
    buffer.addViewObserver(&peeker);
    insertAt(buffer, 0, "hello");
    // The second notice covers only the 12000 inserted bytes, so seen holds exactly those, not the
    // earlier "hello".
    insertAt(buffer, 2, std::string(12000, 'w'));
    EXPECT_EQ(peeker.seen, std::string("hello") + '\0' + std::string(12000, 'w') + '\0');
}

TEST_F(Buffer, EncodingSetsTheByteOrderMark)
{
    struct Case {
        int code;
        std::string mark;
    };
    EXPECT_EQ(buffer.encoding(), 0);
    EXPECT_EQ(buffer.byteOrderMark(), "");
    // The order matters: code 7 directly follows code 2, so it is expected to leave the mark that
    // code 2 set, and code 0 then clears it.
    for (const Case& c : {Case{1, "\xEF\xBB\xBF"}, Case{2, "\xFF\xFE"}, Case{7, "\xFF\xFE"}, Case{0, ""}}) {
        buffer.setEncoding(c.code);
        EXPECT_EQ(buffer.encoding(), c.code);
        EXPECT_EQ(buffer.byteOrderMark(), c.mark) << "code " << c.code << ": any other code keeps the mark";
    }
}

TEST_F(Buffer, ANamedFilesTimeIsReadAtConstruction)
{
    test::TempDirectory directory;
    const std::string file = directory.write("a.txt", "text");
    // Takes the file's modification time from stat and breaks it into UTC fields, to compare with
    // FileTime field by field. Milliseconds are the nanoseconds divided down and truncated.
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    std::tm utc{};
    ::gmtime_r(&info.st_mtim.tv_sec, &utc);

    const auto owned = std::make_unique<TextBuffer>(file);
    TextBuffer& named = *owned;
    EXPECT_EQ(named.name(), file);
    EXPECT_TRUE(named.hasName());
    ASSERT_TRUE(named.fileTime());
    const FileTime time = *named.fileTime();
    EXPECT_EQ(time.year, utc.tm_year + 1900);
    EXPECT_EQ(time.month, utc.tm_mon + 1);
    EXPECT_EQ(time.day, utc.tm_mday);
    EXPECT_EQ(time.hour, utc.tm_hour);
    EXPECT_EQ(time.minute, utc.tm_min);
    EXPECT_EQ(time.second, utc.tm_sec);
    EXPECT_EQ(time.millisecond, info.st_mtim.tv_nsec / 1000000);
    EXPECT_EQ(named.size(), 0) << "construction does not load";

    // A missing file and a name that is no file on disk both give no time, and a
    // default-constructed buffer has no name.
    EXPECT_FALSE(std::make_unique<TextBuffer>(directory / "missing.txt")->fileTime());
    EXPECT_FALSE(std::make_unique<TextBuffer>("*scratch0*")->fileTime());
    EXPECT_FALSE(buffer.hasName());

    // setFileTime stores the value it is given; the date is a valid leap day.
    named.setFileTime(FileTime{2024, 2, 29, 23, 59, 58, 999});
    EXPECT_EQ(named.fileTime()->day, 29);
    named.setName(directory / "b.txt");
    EXPECT_EQ(named.name(), directory / "b.txt");
}

TEST_F(Buffer, CopyTextKeepsToTheText)
{
    insertAt(buffer, 0, "0123456789");
    ReadAccess access(buffer);
    EXPECT_EQ(buffer.copyText(access.slot(), 2, 3), "234");
    // copyText clips the range to the text. From 8, asking 100 gives the 2 bytes left. From -2,
    // asking 4 covers -2 to 1, so only "01" survives.
    EXPECT_EQ(buffer.copyText(access.slot(), 8, 100), "89");
    EXPECT_EQ(buffer.copyText(access.slot(), -2, 4), "01");
    // The largest possible length must not overflow when added to the start.
    EXPECT_EQ(buffer.copyText(access.slot(), 5, std::numeric_limits<Position>::max()), "56789");
    // A start at the end, or a zero length, gives an empty string.
    EXPECT_EQ(buffer.copyText(access.slot(), 10, 1), "");
    EXPECT_EQ(buffer.copyText(access.slot(), 3, 0), "");
}

// Overwriting in place: what it accepts, what it refuses (changing nothing), and
// the text it leaves.
TEST_F(Buffer, OverwriteWritesInPlaceOrRefusesWithoutChange)
{
    // The case below replaces six bytes at kMaxLength - 3: the last 'a' and "bcdef". That range
    // reaches past the first kMaxLength bytes of the text.
    const std::string longText = std::string(TextBlock::kMaxLength - 2, 'a') + "bcdef" + std::string(10, 'g');
    struct Case {
        std::string text;
        Position position;
        std::string bytes;
        bool accepted;
        std::string expected;
    };
    // An overwrite is accepted only when the whole range lies inside the text and no '\n' or '\r'
    // is removed or written. A tab may be replaced and a zero byte written, and an empty text at
    // an inside position is accepted.
    const Case cases[] = {
        {"hello world", 6, "WORLD", true, "hello WORLD"},
        {"hello world", 0, "J", true, "Jello world"},
        {"abc", 0, "xyz", true, "xyz"},
        {"abc", 1, "xyz", false, "abc"},   // past the end
        {"abc", -1, "x", false, "abc"},
        {"abc", 4, "", false, "abc"},      // an empty text outside is still outside
        {"abc", 1, "", true, "abc"},
        {"a\nb", 0, "xyz", false, "a\nb"},  // a line break goes
        {"a\r\nb", 0, "xy", false, "a\r\nb"},
        {"abcd", 1, "\n\n", false, "abcd"},  // a line break comes
        {"abcd", 1, "x\r", false, "abcd"},
        {"a\tb", 0, std::string("\xE9\x01\0", 3), true, std::string("\xE9\x01\0", 3)},
        {longText, TextBlock::kMaxLength - 3, "BCDEFG", true,
         std::string(TextBlock::kMaxLength - 3, 'a') + "BCDEFG" + std::string(10, 'g')},  // across blocks
    };
    for (const Case& c : cases) {
        TextBuffer buffer;
        insertAt(buffer, 0, c.text, kSilentEdit);
        // The block lengths and newline count are taken before the overwrite; both must come out
        // unchanged whether or not it is accepted.
        const std::vector<Position> blocks = test::blockLengths(buffer);
        const Position newlines = buffer.newlineCount();
        {
            // Overwriting needs a writer slot; the access ends at the closing brace, which is when
            // writeFinished goes out.
            WriteAccess access(buffer);
            EXPECT_EQ(buffer.overwriteText(access.slot(), c.position, c.bytes), c.accepted) << c.text.substr(0, 20) << " @" << c.position;
        }
        EXPECT_TRUE(textOf(buffer) == c.expected) << c.text.substr(0, 20) << " @" << c.position;
        EXPECT_EQ(test::blockLengths(buffer), blocks) << "the blocks stay as they are";
        EXPECT_EQ(buffer.newlineCount(), newlines);
        EXPECT_EQ(buffer.verifyIntegrity(), "");
    }
}

TEST_F(Buffer, AnOverwriteIsOneNotificationWithTheNewBytesInPlace)
{
    insertAt(buffer, 0, "one two three", kSilentEdit);
    Recorder views("view ");
    Recorder windows("window ");
    buffer.addViewObserver(&views);
    buffer.addWindowObserver(&windows);
    // editCount must grow even though the length of the text stays the same.
    const std::uint64_t edits = buffer.editCount();
    {
        WriteAccess access(buffer);
        ASSERT_TRUE(buffer.overwriteText(access.slot(), 4, "TWO"));
        // notifyViews false: only the windows hear "ONE". Both overwrites share one WriteAccess,
        // so there is a single writeFinished after them.
        ASSERT_TRUE(buffer.overwriteText(access.slot(), 0, "ONE", {.notifyViews = false}));
    }
    EXPECT_EQ(textOf(buffer), "ONE TWO three");
    EXPECT_GT(buffer.editCount(), edits) << "a save must see the text changed";
    EXPECT_THAT(views.log, ElementsAre("view overwritten 4 3 'TWO'"));
    EXPECT_THAT(windows.log, ElementsAre("window overwritten 4 3 'TWO'", "window overwritten 0 3 'ONE'",
                                         "window writeFinished"));
    buffer.removeViewObserver(&views);
    buffer.removeWindowObserver(&windows);
}

}  // namespace
}  // namespace zav
