// The docked message window: it shows the collector's buffer, follows the end of
// every insertion from any thread, and takes captured output.

#include "shell/DockedErrorCollector.h"

#include "buffer/BufferAccess.h"
#include "buffer/BufferRegistry.h"
#include "commands/BuiltinCommands.h"
#include "commands/CommandQueue.h"
#include "script/TErrorCollector.h"
#include "script/ZErrorCollector.h"
#include "tests/toolkit/ToolkitEnvironment.h"
#include "editwindow/EditControl.h"
#include "tools/CaptureTarget.h"
#include "view/AsciiView.h"
#include "view/CaptureTargetRegistration.h"

#include <gtest/gtest.h>

#include <thread>

namespace zav {
namespace {

using namespace std::string_literals;

// Copies the whole buffer while a read access to it is held.
std::string textOf(TextBuffer& buffer)
{
    const ReadAccess access(buffer);
    return buffer.copyText(access.slot(), 0, buffer.size());
}

class DockedErrorCollectorTest : public ::testing::Test {
protected:
    // The built-in commands are entered before the collector and the docked windows of each test
    // are made.
    DockedErrorCollectorTest() { enterBuiltinCommands(); }

    // The cursor of a docked window once its queue has run what was queued.
    static Position cursorOf(DockedErrorCollector& docked)
    {
        // Waits for the control's queue to run what was queued before reading the view's position,
        // so moves that are still queued are counted.
        EXPECT_TRUE(docked.control().queue().waitUntilIdle(10'000));
        return docked.control().textView().getPosition();
    }

    // The fixture's collector lives through each test, so every docked window made in a test shows
    // its buffer.
    ZErrorCollector collector;
};

TEST_F(DockedErrorCollectorTest, ShowsTheCollectorsBufferAndFollowsItsEnd)
{
    DockedErrorCollector first(nullptr);
    DockedErrorCollector second(nullptr);
    EXPECT_EQ(&first.messageBuffer(), &collector.buffer());
    EXPECT_EQ(&second.messageBuffer(), &collector.buffer());

    // The two numbers come out swapped in the text: 2 and 1 are written as "(1, 2)".
    collector.reportAt("<internal>", 2, 1, "Missing ';'!");
    // The thread is joined before any check, so its line is in the buffer when the end is
    // measured.
    std::thread other([this] { collector.print("from another thread"); });
    other.join();
    // The end is taken after both insertions, so each docked window's cursor has to follow the
    // last one.
    const Position end = collector.buffer().size();
    EXPECT_EQ(textOf(collector.buffer()), "<internal> (1, 2) : Missing ';'!\nfrom another thread\n");
    EXPECT_EQ(cursorOf(first), end);
    EXPECT_EQ(cursorOf(second), end);
}

TEST_F(DockedErrorCollectorTest, FollowsCapturedOutputToItsEnd)
{
    DockedErrorCollector docked(nullptr);
    collector.print("before");
    ASSERT_TRUE(docked.control().queue().waitUntilIdle(10'000));
    // While the registration lives, id 1234 leads findCaptureTarget to the docked window's current
    // view.
    const CaptureTargetRegistration registration(1234, [&docked] { return docked.control().currentView(); });
    const std::shared_ptr<CaptureTarget> target = findCaptureTarget(1234);
    ASSERT_TRUE(target);
    // The bytes hold a zero, quotes and a backslash, and they come out unchanged after the text
    // already there.
    EXPECT_TRUE(target->insertCaptured("out\0put 'q' \\"s));
    EXPECT_EQ(textOf(docked.messageBuffer()), "before\nout\0put 'q' \\"s);
    EXPECT_EQ(cursorOf(docked), docked.messageBuffer().size());
}

// No fixture here, so no ZErrorCollector exists: the docked window makes the named buffer itself,
// and the buffer is gone once the window is.
TEST(DockedErrorCollectorAlone, MakesTheBufferWhenNoCollectorHasAndLetsItGoWithIt)
{
    enterBuiltinCommands();
    {
        DockedErrorCollector docked(nullptr);
        ASSERT_EQ(findBuffer(ZErrorCollector::kBufferName), &docked.messageBuffer());
    }
    EXPECT_EQ(findBuffer(ZErrorCollector::kBufferName), nullptr);
}

}  // namespace
}  // namespace zav
