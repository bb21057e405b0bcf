/*
 * Runs script strings through a HeadlessControl built over the fixture's buffer and checks the
 * views, the printed output and the message boxes. The tests cover when a block or highlight goes,
 * whether the cursor survives a view switch, hooks that run only when defined, a conversion, and
 * window-only commands. go runs one string, returns its printed lines and keeps its boxes in
 * boxesSeen.
 */
#include "ViewTestSupport.h"

#include "script/FunctionTable.h"
#include "script/ModuleList.h"
#include "tests/support/TempDirectory.h"
#include "view/HeadlessControl.h"

#include <gmock/gmock.h>

namespace zav {
namespace {

using ::testing::ElementsAre;
using test::ViewTest;

class HeadlessControlTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        open("0123456789\nabcdefghij\n");
        control = std::make_unique<HeadlessControl>(*buffer, false);
    }
    void TearDown() override
    {
        // The control was built over the fixture's buffer, so it is destroyed before the base
        // teardown runs.
        control.reset();
        ViewTest::TearDown();
    }
    std::vector<std::string> go(std::string_view source)
    {
        control->run(source);
        // take() empties each recorder, so every go sees only its own output.
        boxesSeen = boxes.take();
        return collector.take();
    }

    std::unique_ptr<HeadlessControl> control;
    std::vector<std::string> boxesSeen;
};

// With persistentblocks off a block lasts while the cursor stands at one of
// its ends or a marking goes on.
TEST_F(HeadlessControlTest, ABlockGoesWhenTheCursorLeavesItsEnds)
{
    struct Case {
        std::string_view source;
        Position blockStart;
    };
    // The block [2, 5) survives with the cursor at 5 or back at 2, but charRight drops it. Ends
    // set directly while the cursor stays at 0 go unless keepBlock(1) was called.
    const Case cases[] = {
        {"jumpToPosition(2); beginMark(); jumpToPosition(5); endMark();", 2},
        {"jumpToPosition(2); beginMark(); jumpToPosition(5); endMark(); charRight();", -1},
        {"jumpToPosition(2); beginMark(); jumpToPosition(5); endMark(); jumpToPosition(2);", 2},
        {"setBlockStart(2); setBlockEnd(4);", -1},
        {"keepBlock(1); setBlockStart(2); setBlockEnd(4); charRight();", 2},
    };
    for (const Case& c : cases) {
        // Clears the block, the keepBlock flag and the cursor left by the previous case.
        go("resetMark(); keepBlock(0); toDocumentStart();");
        go(c.source);
        EXPECT_EQ(control->textView().getBlockStart(), c.blockStart) << c.source;
    }
    pinned.set(settings().persistentblocks, 1);
    go("resetMark(); keepBlock(0); toDocumentStart();");
    go("jumpToPosition(2); beginMark(); jumpToPosition(5); endMark(); charRight();");
    EXPECT_EQ(control->textView().getBlockStart(), 2);
}

TEST_F(HeadlessControlTest, AHighlightGoesWhenTheCursorMoves)
{
    go("jumpToPosition(13); highlightCurrentLine();");
    // Position 13 is on the second line, which starts at 11; 11 is what the highlight reports.
    EXPECT_EQ(control->textView().highlightPosition(), 11);
    go("charRight();");
    EXPECT_EQ(control->textView().highlightPosition(), -1);
}

TEST_F(HeadlessControlTest, SwitchingViewsKeepsTheCursor)
{
    // queryView gives 0 for the first view and 1 after nextView, and position 13 is kept across
    // both switches.
    EXPECT_THAT(go("jumpToPosition(13); print(queryView()); nextView(); print(queryView()); print(getPosition());"
                   "switchField(); setView(0); print(queryView()); print(getCurrentControlId() >= 0);"),
                ElementsAre("0", "1", "13", "0", "1"));
    EXPECT_THAT(boxesSeen, ElementsAre());
}

// Notifications are hooks: they run after the command string, and only when a
// module defines them.
TEST_F(HeadlessControlTest, HooksRunOnlyWhenDefined)
{
    go("setView(1); setView(0); toggleColumnBlock(); toggleColumnBlock(); insertString(\"x\");");
    EXPECT_THAT(boxesSeen, ElementsAre());

    const test::TempDirectory directory;
    const std::string module = directory.write(
        "hooks.z", "viewChanged(hex) { print(\"view \" @ hex); }\n"
                   "undoAvailable(has) { print(\"undo \" @ has); }\n"
                   "columnBlockSet(on) { print(\"column \" @ on); }\n");
    ASSERT_NE(moduleList().loadModuleFile(module, 0, *control), 0);
    // "now" printing before any hook output shows that hooks run after the whole string. The two
    // earlier toggles left columnblock at 0, so this toggle reports 1.
    EXPECT_THAT(go("setView(0); print(\"now\"); undo(); toggleColumnBlock();"),
                ElementsAre("now", "view 0", "undo 0", "column 1"));
    // The module and its functions are removed so that later tests run without the hooks.
    moduleList().unloadModule(module);
    for (const char* hook : {"viewChanged", "undoAvailable", "columnBlockSet"})
        functionTable().removeFunction(hook);
}

TEST_F(HeadlessControlTest, AConversionStartsBothViewsAfresh)
{
    go("setView(1); jumpToPosition(30); convertBufferFromUnicode(1); setView(0); toDocumentEnd();");
    EXPECT_THAT(boxesSeen, ElementsAre());
    EXPECT_EQ(control->textView().lineCount(), 3);
    EXPECT_EQ(control->textView().getLine(), 3);
}

TEST_F(HeadlessControlTest, WindowCommandsSayTheyNeedAWindow)
{
    go("pageDown(); print(1);");
    EXPECT_THAT(boxesSeen, ElementsAre("Script error: pageDown needs a window; it cannot run in batch mode"));
}

}  // namespace
}  // namespace zav
