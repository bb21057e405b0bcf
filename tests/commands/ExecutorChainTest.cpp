/*
 * Shows how command executors chain. A view-like executor answers its own commands and passes the
 * rest to commonCommands(). A ShellExecutor forwards to a target it can switch, telling targets
 * when they start and stop executing. The last test checks that queued close requests reach the
 * installed handler only once a command passes through the shell.
 */
#include "commands/BuiltinCommands.h"
#include "commands/CloseRequests.h"
#include "commands/CommandCall.h"
#include "commands/CommandHandlers.h"
#include "commands/ShellExecutor.h"
#include "commands/ZCommonCommands.h"
#include "script/TErrorCollector.h"
#include "tests/script/ZTestSupport.h"

#include <gmock/gmock.h>

namespace zav {
namespace {

using ::testing::ElementsAre;

// An executor of the kind later layers add (a view): it answers a few commands of
// its own and hands the rest down the chain to the common commands. It also notes
// every change of its executing flag.
class StubView : public ZCommandExecutor {
public:
    explicit StubView(std::string id) : id_(std::move(id)) {}

    // Handlers are found by the builtin's number through CommandCall; the static table is built on
    // first use and shared by every StubView. Anything not found goes on, with the same arguments,
    // to commonCommands().
    NodePtr execute(const std::string& name, VariableTable& arguments, Evaluator& evaluator,
                    int builtinNumber) override
    {
        static const CommandHandlers<StubView> handlers{
            {"insertString", &StubView::insertString},
            {"queryLineDialog", &StubView::queryLineDialog},
        };
        CommandCall call(name, arguments, evaluator, builtinNumber);
        if (const auto handler = handlers.find(call.number()))
            return (this->*handler)(call);
        return commonCommands().execute(name, arguments, evaluator, builtinNumber);
    }

    // The base flag is set before the change is logged, so isExecuting() already agrees with each
    // logged entry.
    void setExecuting(bool executing) override
    {
        ZCommandExecutor::setExecuting(executing);
        changes.push_back(id_ + (executing ? "+" : "-"));
    }

    std::string text;
    std::vector<std::string> changes;

private:
    NodePtr insertString(CommandCall& call)
    {
        // A null string leaves text unchanged.
        const std::string* string = call.string("string");
        if (string)
            text += *string;
        return nullptr;
    }

    // Answers every question with the title, through the by-reference argument.
    NodePtr queryLineDialog(CommandCall& call)
    {
        const std::string* title = call.string("title");
        // query is read only when title is present. All three must be valid before data is
        // overwritten, and store writes through to the caller's variable or array element.
        const std::string* query = title ? call.string("query") : nullptr;
        if (!query || !call.value("data"))
            return nullptr;
        call.store("data", ScriptNode::makeString(*title + "?"));
        return ScriptNode::makeInteger(1, true);
    }

    std::string id_;
};

class ExecutorChainTest : public test::ZTest {
protected:
    void SetUp() override
    {
        test::ZTest::SetUp();
        enterBuiltinCommands();
    }
};

TEST_F(ExecutorChainTest, AnswersOwnCommandsAndPassesTheRestDown)
{
    StubView view("view");
    Run result = run(view, "insertString(\"a\"); insertString(\"b\"); print(length(\"xyz\"));");
    EXPECT_EQ(view.text, "ab");
    EXPECT_THAT(result.lines, ElementsAre("3"));
    EXPECT_THAT(result.boxes, ElementsAre());

    // The dialog returns 1 and stores "Name?" into d. With a[1], the answer lands in that array
    // element.
    result = run(view, "d = 0; print(queryLineDialog(\"Name\", \"q\", d)); print(d);");
    EXPECT_THAT(result.lines, ElementsAre("1", "Name?"));

    result = run(view, "a = [0, 0]; queryLineDialog(\"Row\", \"q\", a[1]); print(a[1]);");
    EXPECT_THAT(result.lines, ElementsAre("Row?"));

    result = run(view, "insertString(1);");
    EXPECT_THAT(result.boxes, ElementsAre("Script error: Argument of the wrong type in insertString"));
    result = run(view, "switchField();");
    EXPECT_THAT(result.boxes, ElementsAre("Script error: Unknown function switchField"));
    // Without a view the same command is unknown.
    result = run(commonCommands(), "insertString(\"x\");");
    EXPECT_THAT(result.boxes, ElementsAre("Script error: Unknown function insertString"));
}

TEST_F(ExecutorChainTest, ShellForwardsToItsTargetAndSwitchesTargets)
{
    StubView own("own");
    StubView other("other");
    ShellExecutor shell(own);
    // reset(true) marks the default target as executing, which logs "own+".
    shell.reset(true);
    EXPECT_TRUE(own.isExecuting());
    run(shell, "insertString(\"a\");");
    EXPECT_EQ(own.text, "a");

    // Told to the default target only through reset.
    shell.setExecuting(false);
    EXPECT_THAT(own.changes, ElementsAre("own+"));

    // Switching starts the new target. By the time reset(false) returns to own, own has been told
    // twice that it stopped.
    shell.switchTarget(other);
    run(shell, "insertString(\"b\");");
    EXPECT_EQ(other.text, "b");
    shell.setExecuting(false);
    EXPECT_FALSE(shell.isExecuting());
    EXPECT_THAT(other.changes, ElementsAre("other+", "other-"));

    shell.reset(false);
    EXPECT_EQ(&shell.currentTarget(), &own);
    EXPECT_THAT(own.changes, ElementsAre("own+", "own-", "own-"));
}

TEST_F(ExecutorChainTest, TheEndOfAnItemTellsTheControlItSwitchedToThatItStopped)
{
    StubView own("own");
    StubView other("other");
    ShellExecutor shell(own);
    shell.reset(true);
    shell.switchTarget(other);
    shell.reset(false);
    EXPECT_FALSE(other.isExecuting());
    EXPECT_THAT(other.changes, ElementsAre("other+", "other-"));
}

TEST_F(ExecutorChainTest, DeliversPendingCloseRequestsAfterEachCommand)
{
    StubView own("own");
    StubView first("first");
    StubView second("second");
    ShellExecutor shell(own);
    std::vector<std::pair<ZCommandExecutor*, int>> closed;
    setCloseRequestHandler([&](const CloseRequest& request) { closed.emplace_back(request.control, request.requestKind()); });

    // Requests are delivered newest first, second then first, and only after a command reaches the
    // shell; a plain assignment does not.
    pushCloseRequest({&first, false});
    pushCloseRequest({&second, true});
    run(shell, "x = 1;");
    EXPECT_THAT(closed, ElementsAre());  // no command went through the shell
    run(shell, "insertString(\"a\");");
    EXPECT_THAT(closed, ElementsAre(std::pair<ZCommandExecutor*, int>{&second, 8},
                                    std::pair<ZCommandExecutor*, int>{&first, 3}));
    run(shell, "insertString(\"a\");");
    EXPECT_EQ(closed.size(), 2u);

    setCloseRequestHandler(nullptr);
    // Pushed while no handler is set, this request is dropped rather than kept for the handler
    // installed afterwards.
    pushCloseRequest({&first, false});
    run(shell, "insertString(\"a\");");
    setCloseRequestHandler([&](const CloseRequest& request) { closed.emplace_back(request.control, 0); });
    run(shell, "insertString(\"a\");");
    EXPECT_EQ(closed.size(), 2u);  // a request without a closer is dropped
    setCloseRequestHandler(nullptr);
}

}  // namespace
}  // namespace zav
