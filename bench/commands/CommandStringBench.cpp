// One keystroke's command string end to end: lexing, parsing, evaluating and
// dispatching the built-in call to an executor, as a command queue runs it.

#include "commands/BuiltinCommands.h"
#include "commands/CommandCall.h"
#include "commands/CommandHandlers.h"
#include "commands/ZCommonCommands.h"
#include "script/CommandString.h"
#include "script/Evaluator.h"
#include "script/Parser.h"
#include "script/SourceStream.h"
#include "script/TLexer.h"
#include "script/TErrorCollector.h"

#include <benchmark/benchmark.h>

#include <ostream>
#include <string>

namespace {

using namespace zav;

// Stands in for a text view: answers insertString by taking the text, hands
// everything else to the common commands.
class StubView : public ZCommandExecutor {
public:
    NodePtr execute(const std::string& name, VariableTable& arguments, Evaluator& evaluator,
                    int builtinNumber) override
    {
        static const CommandHandlers<StubView> handlers{{"insertString", &StubView::insertString}};
        CommandCall call(name, arguments, evaluator, builtinNumber);
        if (const auto handler = handlers.find(call.number()))
            return (this->*handler)(call);
        return commonCommands().execute(name, arguments, evaluator, builtinNumber);
    }

    std::size_t inserted = 0;

private:
    NodePtr insertString(CommandCall& call)
    {
        if (const std::string* text = call.string("string"))
            inserted += text->size();
        return nullptr;
    }
};

std::ostream& nowhere()
{
    static std::ostream stream(nullptr);
    return stream;
}

void runCommand(benchmark::State& state, const char* text)
{
    static TErrorCollector collector(nowhere());
    setErrorCollector(&collector);
    enterBuiltinCommands();
    StubView view;
    for (auto _ : state)
        executeCommandString(view, text);
    benchmark::DoNotOptimize(view.inserted);
    setErrorCollector(nullptr);
    state.SetItemsProcessed(state.iterations());
}

void BM_TypedCharacter(benchmark::State& state)
{
    runCommand(state, "insertString( \"a\" );");
}
BENCHMARK(BM_TypedCharacter);

// The same without lexing and parsing: evaluation and dispatch alone.
void BM_TypedCharacterEvaluationOnly(benchmark::State& state)
{
    static TErrorCollector collector(nowhere());
    enterBuiltinCommands();
    SourceStream stream = SourceStream::fromString("insertString( \"a\" );");
    TLexer lexer(stream, collector);
    ParserContext context(collector);
    const NodePtr tree = parseStatementList(context, lexer.tokenize()).tree;
    StubView view;
    for (auto _ : state) {
        Evaluator evaluator(view);
        evaluator.run(tree.get());
    }
    benchmark::DoNotOptimize(view.inserted);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypedCharacterEvaluationOnly);

void BM_CommandWithNestedCalls(benchmark::State& state)
{
    runCommand(state, "insertString( toUpper(\"a\") ); x = length(\"abc\") + 120;");
}
BENCHMARK(BM_CommandWithNestedCalls);

}  // namespace
