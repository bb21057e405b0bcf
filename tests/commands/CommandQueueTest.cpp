#include "commands/CommandQueue.h"

#include "commands/BuiltinCommands.h"
#include "commands/KeyBindingTable.h"
#include "commands/KeyHandler.h"
#include "commands/MultipleFilesStop.h"
#include "commands/ZClipboard.h"
#include "state/StringTable.h"
#include "tests/buffer/BufferTestSupport.h"
#include "tests/script/ZTestSupport.h"
#include "tests/support/HeadlessControl.h"
#include "tests/support/TempDirectory.h"

#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <thread>

namespace zav {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string contentsOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A control over an empty buffer, the installed string table, and message boxes
// and script output kept for the test. Buffer and control live on the heap (see
// BufferTestSupport.h).
class CommandQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(loadStringTable(std::string(ZAV_SOURCE_DATA_DIR) + "english.prp"));
        setUserInterface(&boxes);
        setErrorCollector(&collector);
        enterBuiltinCommands();
    }

    void TearDown() override
    {
        control.reset();
        setErrorCollector(nullptr);
        setUserInterface(nullptr);
    }

    test::HeadlessControl& start(bool enable = true)
    {
        control = std::make_unique<test::HeadlessControl>(*buffer, 0, enable);
        return *control;
    }

    // Queues each command and waits until all have run.
    void runAll(std::initializer_list<std::string> commands)
    {
        for (const std::string& command : commands)
            ASSERT_TRUE(control->queue().enqueueCommand(command)) << command;
        ASSERT_TRUE(control->waitIdle());
    }

    void type(std::string_view characters)
    {
        for (const char c : characters)
            ASSERT_TRUE(control->queue().enqueueCommand(typedCharacterCommand(static_cast<unsigned char>(c))));
    }

    std::string text() { return test::textOf(*buffer); }

    test::BoxRecorder boxes;
    test::LineCollector collector;
    std::unique_ptr<TextBuffer> buffer = std::make_unique<TextBuffer>();
    std::unique_ptr<test::HeadlessControl> control;
};

// Several threads queue at once: nothing is lost, and each thread's commands run
// in the order that thread queued them.
TEST_F(CommandQueueTest, KeepsEveryThreadsOrder)
{
    start();
    constexpr int kThreads = 4;
    constexpr int kEach = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < kEach; ++i)
                control->queue().enqueueCommand("insertString( \"" + std::to_string(t) + ' ' + std::to_string(i) +
                                                "\\n\" );");
        });
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_TRUE(control->waitIdle());

    std::istringstream lines(text());
    std::vector<int> next(kThreads, 0);
    int t = 0;
    int i = 0;
    int count = 0;
    while (lines >> t >> i) {
        ASSERT_EQ(i, next[static_cast<std::size_t>(t)]) << "thread " << t;
        ++next[static_cast<std::size_t>(t)];
        ++count;
    }
    EXPECT_EQ(count, kThreads * kEach);
}

TEST_F(CommandQueueTest, HoldsCommandsBackUntilEnabled)
{
    start(false);
    ASSERT_TRUE(control->queue().enqueueCommand("insertString(\"early\");"));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(text(), "");
    control->queue().enableQueue();
    ASSERT_TRUE(control->waitIdle());
    EXPECT_EQ(text(), "early");
}

// A full queue drops what comes on top and says so; what it holds runs in order.
TEST_F(CommandQueueTest, DropsInputOnlyWhenFullAndSaysSo)
{
    start();
    ASSERT_TRUE(control->queue().enqueueCommand("holdUntilReleased();"));
    ASSERT_TRUE(control->held.wait(10'000));
    std::string expected;
    for (std::size_t i = 0; i < CommandQueue::kCapacity; ++i) {
        const char c = static_cast<char>('a' + i % 26);
        expected += c;
        ASSERT_TRUE(control->queue().enqueueCommand(typedCharacterCommand(static_cast<unsigned char>(c)))) << i;
    }
    EXPECT_FALSE(control->queue().enqueueCommand("insertString(\"lost\");"));
    EXPECT_THAT(control->infoTexts(), ElementsAre(lookupString(256)));
    EXPECT_GT(control->busyShown.load(), 0);  // input waits for a running command

    control->release.set();
    ASSERT_TRUE(control->waitIdle());
    EXPECT_EQ(text(), expected);
}

// Escape, through the edit control's key handling, stops an endless loop; the
// queue goes on with what waits, and a multiple-file run is told to stop too.
TEST_F(CommandQueueTest, EscapeAbortsARunningLoop)
{
    start();
    clearMultipleFilesStop();
    ASSERT_TRUE(control->queue().enqueueCommand("n = 0; while (1) { n = n + 1; }"));
    ASSERT_TRUE(control->queue().enqueueCommand("insertString(\"after\");"));
    while (!control->isExecuting())
        std::this_thread::yield();
    KeyBindingTable bindings;
    EXPECT_TRUE(handleKey(bindings, control->queue(), 0, KeyCode::kEscape));
    ASSERT_TRUE(control->waitIdle());
    EXPECT_EQ(text(), "after");
    EXPECT_TRUE(multipleFilesStopRequested());
    EXPECT_THAT(boxes.take(), IsEmpty());
    EXPECT_FALSE(control->isExecuting());
}

TEST_F(CommandQueueTest, RunsNothingOfAStringWithAParseError)
{
    start();
    runAll({"insertString(\"a\"); insertString(", "insertString(\"b\");"});
    EXPECT_EQ(text(), "b");
    EXPECT_THAT(collector.take(), ElementsAre(HasSubstr("Missing ')'"), HasSubstr("Missing ';'")));
}

// A script goes as deep from the queue as from the main thread: far deeper than
// a thread with the default stack of worker threads allows.
TEST_F(CommandQueueTest, GivesScriptsRoomForDeepRecursion)
{
    test::ScopedModule module("depth(n) { if (n == 0) return 0; return depth(n - 1) + 1; }");
    start();
    runAll({"insertString(toString(depth(1000)));"});
    EXPECT_EQ(text(), "1000");
    EXPECT_THAT(boxes.take(), IsEmpty());
}

// The recording starts with the next command, leaves out the editor's own state
// reports and the command that ends it, and replays as one undo step.
TEST_F(CommandQueueTest, RecordsAMacroThatReplaysAsOneUndoStep)
{
    start();
    runAll({"startMacroRecord();"});
    EXPECT_TRUE(control->recordingShown);
    type("a\"\\");
    runAll({"undoAvailable( 1 );", "insertString(", "print(isRecording());", "endMacroRecord();"});
    EXPECT_FALSE(control->recordingShown);
    EXPECT_EQ(control->queue().macroText(),
              "  startUndoBlock();\n"
              "  insertString( \"a\" );\n"
              "  insertString( '\"' );\n"
              "  insertString( \"\\\\\" );\n"
              "  print(isRecording());\n"
              "  endUndoBlock();\n");
    EXPECT_THAT(collector.take(), ElementsAre(HasSubstr("Missing ')'"), HasSubstr("Missing ';'"), "1"));

    runAll({"recordedMacro();"});
    EXPECT_EQ(text(), "a\"\\a\"\\");
    EXPECT_THAT(collector.take(), ElementsAre("0"));
    runAll({"undo();"});
    EXPECT_EQ(text(), "a\"\\");
    runAll({"print(isRecording()); endMacroRecord();"});
    EXPECT_THAT(collector.take(), ElementsAre("0"));
}

// A new recording replaces recordedMacro, also one made by another control.
TEST_F(CommandQueueTest, ANewRecordingReplacesTheMacro)
{
    start();
    auto other = std::make_unique<TextBuffer>();
    test::HeadlessControl second(*other);
    runAll({"startMacroRecord();", "insertString(\"1\");", "endMacroRecord();"});
    ASSERT_TRUE(second.queue().enqueueCommand("startMacroRecord();"));
    ASSERT_TRUE(second.queue().enqueueCommand("insertString(\"2\");"));
    ASSERT_TRUE(second.queue().enqueueCommand("endMacroRecord();"));
    ASSERT_TRUE(second.waitIdle());
    runAll({"recordedMacro();"});
    EXPECT_EQ(text(), "12");
}

// Replaying the macro while recording a new one records what it did, so the new
// macro does not call itself.
TEST_F(CommandQueueTest, ANewMacroMayReplayTheOneBefore)
{
    start();
    runAll({"startMacroRecord();", "insertString(\"1\");", "endMacroRecord();"});
    runAll({"startMacroRecord();", " recordedMacro( ) ;", "insertString(\"2\");", "endMacroRecord();"});
    EXPECT_EQ(control->queue().macroText(),
              "  startUndoBlock();\n"
              "  startUndoBlock();\n"
              "  insertString(\"1\");\n"
              "  endUndoBlock();\n"
              "  insertString(\"2\");\n"
              "  endUndoBlock();\n");
    runAll({"recordedMacro();"});
    EXPECT_EQ(text(), "11212");
    EXPECT_THAT(boxes.take(), IsEmpty());
}

// Copying the macro while recording ends the recording without losing the last
// recorded command; the Z clipboard runs it again.
TEST_F(CommandQueueTest, CopiesTheMacroToBothClipboards)
{
    start();
    runAll({"startMacroRecord();", "insertString(\"x\");", "copyMacroToClipboard();"});
    const std::string macro = "  startUndoBlock();\n  insertString(\"x\");\n  endUndoBlock();\n";
    EXPECT_EQ(boxes.pasteFromClipboard(), macro);
    runAll({"copyMacroToZClipboard();", "executeZFromZClipboard();"});
    EXPECT_EQ(zClipboard().text(), macro);
    EXPECT_EQ(text(), "xx");

    boxes.copyToClipboard("insertString(\"y\");");
    runAll({"executeZFromClipboard();"});
    EXPECT_EQ(text(), "xxy");
}

TEST_F(CommandQueueTest, SavesTheMacroAsAModule)
{
    test::TempDirectory directory;
    const std::string file = directory / "macro.z";
    start();
    runAll({"print(saveMacro(\"" + file + "\"));", "startMacroRecord();", "insertString(\"s\");",
            "print(saveMacro(\"" + file + "\"));"});
    EXPECT_THAT(collector.take(), ElementsAre("0", "1"));
    EXPECT_EQ(contentsOf(file), "recordedMacro()\n{\n  startUndoBlock();\n  insertString(\"s\");\n  endUndoBlock();\n}\n");

    const std::string unwritable = directory / "none/macro.z";
    runAll({"print(saveMacro(\"" + unwritable + "\"));", "saveMacro(1);"});
    EXPECT_THAT(collector.take(), ElementsAre("0"));
    EXPECT_THAT(boxes.take(), ElementsAre(HasSubstr(unwritable), "Script error: Argument of the wrong type in saveMacro"));
}

// Stopping returns at once even while a command is blocked; the command finishes
// in its own time, nothing that waited or came later runs, and the owner hears of
// the end last.
TEST_F(CommandQueueTest, StopsWithoutWaitingForABlockedCommand)
{
    test::HeadlessControl& c = start();
    ASSERT_TRUE(c.queue().enqueueCommand("holdUntilReleased(); insertString(\"held\");"));
    ASSERT_TRUE(c.held.wait(10'000));
    ASSERT_TRUE(c.queue().enqueueCommand("insertString(\"waiting\");"));

    auto stopped = std::async(std::launch::async, [&c] { c.queue().stopQueue(true); });
    EXPECT_EQ(stopped.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(c.waitEnded(50));
    EXPECT_FALSE(c.queue().enqueueCommand("insertString(\"late\");"));

    c.release.set();
    ASSERT_TRUE(c.waitEnded(10'000));
    EXPECT_TRUE(c.endedWithFrame());
    EXPECT_EQ(text(), "");  // the held command was aborted at its next step
}

}  // namespace
}  // namespace zav
