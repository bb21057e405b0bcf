/*
 * Tests two error collectors. RecordingCollector keeps each report as a line and counts only
 * located reports as errors. The process-wide collector from errorCollector() can be swapped with
 * setErrorCollector and restored by passing null. ZErrorCollector writes its lines into a
 * registered "*messages*" buffer and asks a MessageWindow to display itself on each located
 * report. It receives parser errors once installed, keeps lines whole across threads, and its
 * buffer goes away with it.
 */
#include "ScriptTestSupport.h"

#include "buffer/BufferAccess.h"
#include "buffer/BufferRegistry.h"
#include "script/ZCommandExecutor.h"
#include "script/CommandString.h"
#include "script/MessageWindow.h"
#include "script/ZErrorCollector.h"

#include <gmock/gmock.h>

#include <sstream>
#include <thread>

namespace zav {
namespace {

using ::testing::ElementsAre;
using test::RecordingCollector;
using namespace std::string_literals;

// Located reports join the two numbers with a colon, and lexical ones carry no file name. Plain
// messages stay bare and are not counted.
TEST(TErrorCollector, WritesEachReportAsOneLineAndCountsTheErrors)
{
    RecordingCollector collector;
    collector.reportAt("<internal>", 2, 1, "Missing ';'!");
    collector.reportLexical(11, 3, "quote missing in preprocessor");
    collector.message("Failed to open 'x.z'");
    EXPECT_THAT(collector.lines(), ElementsAre("<internal> (2:1) Missing ';'!",
                                               "(11:3) quote missing in preprocessor", "Failed to open 'x.z'"));
    EXPECT_EQ(collector.errorCount(), 2) << "plain messages are not errors";
    collector.reset();
    EXPECT_EQ(collector.errorCount(), 0);
}

// Four threads of 200 reports each must give 800 lines, none mixed with another.
TEST(TErrorCollector, KeepsReportsFromManyThreadsWhole)
{
    RecordingCollector collector;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&collector] {
            for (int i = 0; i < 200; ++i)
                collector.reportAt("module.z", 5, 7, "Missing '}'!");
        });
    for (std::thread& thread : threads)
        thread.join();
    const auto lines = collector.lines();
    EXPECT_EQ(lines.size(), 800u);
    for (const std::string& line : lines)
        ASSERT_EQ(line, "module.z (5:7) Missing '}'!");
    EXPECT_EQ(collector.errorCount(), 800);
}

// Passing null brings back the standard collector rather than leaving none installed.
TEST(TErrorCollector, TheProcesssCollectorCanBeReplaced)
{
    TErrorCollector& standard = errorCollector();
    RecordingCollector mine;
    setErrorCollector(&mine);
    EXPECT_EQ(&errorCollector(), &mine);
    setErrorCollector(nullptr);
    EXPECT_EQ(&errorCollector(), &standard);
}

// The message buffer's whole text.
std::string textOf(TextBuffer& buffer)
{
    // Holds the buffer's read access while it copies the whole range, from offset 0 to size().
    const ReadAccess access(buffer);
    return buffer.copyText(access.slot(), 0, buffer.size());
}

// Counts how often it was asked to show itself.
class CountingWindow : public MessageWindow {
public:
    // Only requests to show are counted; a request to hide leaves the count as it is.
    void display(bool show) override { shown += show ? 1 : 0; }
    bool isDisplayed() const override { return shown > 0; }

    int shown = 0;
};

TEST(ZErrorCollector, WritesEachReportAsALineOfTheMessageBuffer)
{
    CountingWindow window;
    int& shown = window.shown;
    ZErrorCollector collector;
    // Reported before any window is set, the line is still written but nothing is shown, as the
    // zero count below checks.
    collector.reportAt("<internal>", 1, 1, "before the window");
    collector.setWindow(&window);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(textOf(collector.buffer()), "<internal> (1, 1) : before the window\n");
    {
        // Empties the buffer under write access so that the later comparison sees only what is
        // written after reset().
        const WriteAccess access(collector.buffer());
        collector.buffer().removeText(access.slot(), 0, collector.buffer().size());
    }
    collector.reset();
    ASSERT_EQ(findBuffer("*messages*"), &collector.buffer());
    EXPECT_TRUE(collector.buffer().loaded());

    // This collector writes the second number first. reportAt with 2, 1 gives "(1, 2)", and
    // reportLexical with 11, 1 gives "Line: 1, Col: 11".
    collector.reportAt("<internal>", 2, 1, "Missing ';'!");
    collector.reportLexical(11, 1, "quote missing in preprocessor");
    EXPECT_EQ(shown, 2);
    // message() writes nothing here. print() copies its text as it is, including backslashes,
    // quotes and a NUL byte, and adds a line feed.
    collector.message("plain messages are dropped");
    collector.print("it's \\ \"quoted\" as it is");
    collector.print(std::string("zero\0byte", 9));
    EXPECT_EQ(shown, 2) << "print leaves the window as it is";

    EXPECT_EQ(textOf(collector.buffer()), "<internal> (1, 2) : Missing ';'!\n"
                                          "(Line: 1, Col: 11) : quote missing in preprocessor\n"
                                          "it's \\ \"quoted\" as it is\n"
                                          "zero\0byte\n"s);
    // Only the two reports after reset() are counted; the dropped message and the printed lines
    // are not.
    EXPECT_EQ(collector.errorCount(), 2);
}

TEST(ZErrorCollector, ReceivesTheParsersErrorsOnceInstalled)
{
    ZErrorCollector collector;
    setErrorCollector(&collector);
    ZCommandExecutor executor;
    // The missing ';' between the statements reaches this buffer because the collector is
    // installed. It is taken out again before the text is read.
    executeCommandString(executor, "a = 1 b = 2;");
    setErrorCollector(nullptr);
    EXPECT_EQ(textOf(collector.buffer()), "<internal> (1, 2) : Missing ';'!\n");
}

TEST(ZErrorCollector, KeepsLinesFromManyThreadsWhole)
{
    ZErrorCollector collector;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&collector, t] {
            for (int i = 0; i < 100; ++i)
                collector.print("thread " + std::to_string(t));
        });
    for (std::thread& thread : threads)
        thread.join();
    // Each of the 400 lines must be exactly one thread's text, so none may be split or merged with
    // another.
    std::istringstream lines(textOf(collector.buffer()));
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        ASSERT_THAT(line, ::testing::MatchesRegex("thread [0-3]"));
    EXPECT_EQ(count, 400);
}

TEST(ZErrorCollector, TheMessageBufferGoesWithTheCollector)
{
    {
        ZErrorCollector collector;
    }
    // Once the collector is destroyed, its name no longer finds a buffer.
    EXPECT_EQ(findBuffer("*messages*"), nullptr);
}

}  // namespace
}  // namespace zav
