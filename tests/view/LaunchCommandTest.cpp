// launchProcess as a view command: the program formed from the view's file name,
// its output captured byte for byte into another control's view, the failures the
// user hears of, and Escape ending the wait.

#include "ViewTestSupport.h"

#include "script/Evaluator.h"
#include "script/Parser.h"
#include "script/ParserContext.h"
#include "script/SourceStream.h"
#include "script/TLexer.h"
#include "state/StringTable.h"
#include "tests/support/TempDirectory.h"
#include "tools/CaptureTarget.h"
#include "tools/ToolStrings.h"
#include "view/CaptureTargetRegistration.h"
#include "view/LaunchCommand.h"
#include "view/ViewCaptureTarget.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace zav {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int kTargetId = 7001;

// A command view over a buffer named like a file, and a second view registered as
// the capture target kTargetId.
class LaunchCommandTest : public test::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        registerLaunchCommand();
        open("");
        target = std::make_unique<AsciiView>(&targetHolder, targetBuffer, nullptr, metrics);
        targetHolder.setCurrentView(target.get());
        registration = std::make_unique<CaptureTargetRegistration>(kTargetId, [this] { return target.get(); });
    }
    void TearDown() override
    {
        registration.reset();
        target.reset();
        ViewTest::TearDown();
    }

    // Runs the statements against a view of a buffer with this name.
    test::ZTest::Run runOn(const std::string& fileName, std::string_view source)
    {
        TextBuffer named(fileName);
        HeadlessHolder namedHolder;
        AsciiView namedView(&namedHolder, named, nullptr, metrics);
        return run(namedView, source);
    }

    // The captured text once it is as long as expected (the capture thread may
    // still be inserting after the command returned).
    std::string captured(std::size_t expectedSize)
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (targetBuffer.size() < static_cast<Position>(expectedSize) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        return test::wholeText(targetBuffer);
    }

    test::TempDirectory directory;
    TextBuffer targetBuffer{"*target*"};
    HeadlessHolder targetHolder;
    std::unique_ptr<AsciiView> target;
    std::unique_ptr<CaptureTargetRegistration> registration;
};

TEST_F(LaunchCommandTest, BothStreamsArriveInTheTargetByteForByte)
{
    // In a directory whose name holds a space and a quote: %f stays one argument.
    const std::string script = directory.write("tool's dir/tool.sh",
                                               "printf 'back\\\\slash \\047single\\047 \"double\" zero\\000byte\\n'\n"
                                               "printf 'to standard error\\n' >&2\n"
                                               "printf 'end'\n");
    const Run result = runOn(script, "launchProcess(\"sh\", \"%f\", 1, " + std::to_string(kTargetId) + ");");
    EXPECT_THAT(result.boxes, ElementsAre());
    const std::string expected = "back\\slash 'single' \"double\" zero\0byte\nto standard error\nend"s;
    EXPECT_EQ(captured(expected.size()), expected);
    EXPECT_EQ(target->getPosition(), static_cast<Position>(expected.size()));  // at the cursor, which follows
}

TEST_F(LaunchCommandTest, OutputIsInsertedWithoutReplacingTheBlockOrWritingOverText)
{
    pinned.set(settings().insertmode, 0);  // overwrite: a typed character would replace the next one
    const std::shared_ptr<CaptureTarget> held = findCaptureTarget(kTargetId);
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->insertCaptured("[]"));
    run(*target, "toDocumentStart(); beginMark(); charRight(); endMark();");
    ASSERT_EQ(target->getBlockStart(), 0);
    EXPECT_TRUE(held->insertCaptured("x"));
    EXPECT_EQ(test::wholeText(targetBuffer), "[x]");
    EXPECT_EQ(target->getPosition(), 2);
}

TEST_F(LaunchCommandTest, EveryPercentFIsTheFileNameOnce)
{
    // A name holding "%f" itself is not searched again.
    const std::string name = directory.path() + "a %f b.c";
    runOn(name, "launchProcess(\"printf\", \"\\\"[%s]\\\" %f:%f %f\", 1, " + std::to_string(kTargetId) + ");");
    const std::string expected = "[" + name + ":" + name + "][" + name + "]";
    EXPECT_EQ(captured(expected.size()), expected);
}

TEST_F(LaunchCommandTest, FailuresAreReportedToTheUser)
{
    const std::string noControl = lookupString(ToolStrings::kNoCaptureControl);
    const std::string missing = directory.path() + "no such tool";
    struct Case {
        std::string source;
        std::string box;  // a part of the one box shown
    };
    const Case cases[] = {
        // Nothing is started for an unknown control: the file is not made.
        {"launchProcess(\"touch\", \"" + directory.path() + "made\", 1, 424242);", noControl},
        {"launchProcess(\"\\\"" + missing + "\\\"\", \"\", 0, 0);", "Could not start \"" + missing + "\" ("},
        {"launchProcess(\"\\\"" + missing + "\\\"\", \"\", 1, " + std::to_string(kTargetId) + ");",
         "Could not start \"" + missing + "\" ("},
        {"launchProcess(\"true\", 5, 0, 0);", "launchProcess"},
        {"launchProcess(\"true\", \"\", 0);", "launchProcess"},
    };
    for (const Case& c : cases) {
        const Run result = runOn(directory.path() + "file.txt", c.source);
        ASSERT_EQ(result.boxes.size(), 1u) << c.source;
        EXPECT_THAT(result.boxes.front(), HasSubstr(c.box)) << c.source;
    }
    EXPECT_FALSE(std::filesystem::exists(directory.path() + "made"));
    EXPECT_EQ(test::wholeText(targetBuffer), "");
}

TEST_F(LaunchCommandTest, WithoutCaptureTheIdentifierIsIgnoredAndNothingInserted)
{
    const Run result = runOn(directory.path() + "file.txt",
                             "launchProcess(\"touch\", \"" + directory.path() + "made\", 0, 424242);");
    EXPECT_THAT(result.boxes, ElementsAre());
    EXPECT_TRUE(std::filesystem::exists(directory.path() + "made"));
    EXPECT_EQ(test::wholeText(targetBuffer), "");
}

TEST_F(LaunchCommandTest, AbortingTheCommandEndsTheWaitAndTheProgram)
{
    const std::string pidFile = directory.path() + "pid";
    const std::string script = directory.write("wait.sh", "echo $$ > '" + pidFile + "'\nexec sleep 60\n");
    TextBuffer named(script);
    HeadlessHolder namedHolder;
    AsciiView namedView(&namedHolder, named, nullptr, metrics);
    SourceStream stream = SourceStream::fromString("launchProcess(\"sh\", \"%f\", 0, 0);");
    TLexer lexer(stream, collector, nullptr);
    ParserContext context(collector);
    const NodePtr tree = parseStatementList(context, lexer.tokenize()).tree;
    Evaluator evaluator(namedView);

    const auto started = std::chrono::steady_clock::now();
    std::thread command([&] { evaluator.run(tree.get()); });
    while (!std::filesystem::exists(pidFile) || std::filesystem::file_size(pidFile) == 0)
        std::this_thread::sleep_for(5ms);
    evaluator.abort();  // what Escape does to the running command
    command.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
    // The program was told to end: its process disappears.
    std::string pid;
    std::ifstream(pidFile) >> pid;
    const std::string proc = "/proc/" + pid;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::filesystem::exists(proc) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(std::filesystem::exists(proc));
}

TEST_F(LaunchCommandTest, AClosedTargetRefusesOutputAndIsNoLongerFound)
{
    const std::shared_ptr<CaptureTarget> held = findCaptureTarget(kTargetId);
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->insertCaptured("kept"));
    registration.reset();
    EXPECT_FALSE(held->insertCaptured("dropped"));
    EXPECT_EQ(findCaptureTarget(kTargetId), nullptr);
    EXPECT_EQ(test::wholeText(targetBuffer), "kept");
}

TEST_F(LaunchCommandTest, OutputWaitsForTheViewsOfAControlStillLoading)
{
    std::atomic<View*> current{nullptr};
    ViewCaptureTarget loading([&current] { return current.load(); });
    std::thread capture([&] { EXPECT_TRUE(loading.insertCaptured("early")); });
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(test::wholeText(targetBuffer), "");
    current = target.get();  // the load ended: the control made its views
    capture.join();
    EXPECT_EQ(test::wholeText(targetBuffer), "early");

    // A control closed before it ever had views refuses the output.
    ViewCaptureTarget neverLoaded([] { return nullptr; });
    std::thread refused([&] { EXPECT_FALSE(neverLoaded.insertCaptured("lost")); });
    neverLoaded.close();
    refused.join();
}

}  // namespace
}  // namespace zav
