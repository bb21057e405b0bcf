// Evaluation: loops of scripts, and the cost of the steps they are made of.

#include "script/CommandString.h"
#include "script/Evaluator.h"
#include "script/Parser.h"
#include "script/ScriptModule.h"
#include "script/SourceStream.h"
#include "script/TErrorCollector.h"
#include "script/TLexer.h"
#include "script/ZCommandExecutor.h"

#include <benchmark/benchmark.h>

#include <ostream>
#include <string>

namespace {

using namespace zav;

// The stream has no buffer, so anything the error collectors write to it is dropped.
std::ostream& nowhere()
{
    static std::ostream stream(nullptr);
    return stream;
}

// One collector serves every call, and only the tree is returned, so parse errors are never seen
// here.
NodePtr parse(std::string_view text)
{
    static TErrorCollector collector(nowhere());
    SourceStream stream = SourceStream::fromString(text);
    TLexer lexer(stream, collector);
    ParserContext context(collector);
    return parseStatementList(context, lexer.tokenize()).tree;
}

// Runs a loop of a million iterations as one command string (parsed once).
void runLoop(benchmark::State& state, const char* text)
{
    // The module is opened on every call and destroyed at the end. It must stay open while the
    // tree runs, because BM_CallLoop calls its add and BM_LoopOverAGlobalBound reads its limit.
    static ZCommandExecutor executor;
    static TErrorCollector collector(nowhere());
    auto module = openModule("add(a, b) { return a + b; }\nlimit = 1000000;", ScriptModule::Kind::Text,
                                   collector, 0);
    const NodePtr tree = parse(text);
    for (auto _ : state) {
        // A new Evaluator for each benchmark iteration runs the whole million-step loop again,
        // with its construction inside the timing.
        Evaluator evaluator(executor);
        evaluator.run(tree.get());
        if (evaluator.errorCount() != 0)
            state.SkipWithError("the loop reported an error");
    }
    // The counter divides the elapsed time by a million times the runs, which gives the time of
    // one script iteration. For example, 3 runs of 30 ms are 90 ms over 3e6, so 30 ns.
    state.counters["ns/iteration"] =
        benchmark::Counter(1e6 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    destroyModule(std::move(module));
}

void BM_EmptyLoop(benchmark::State& state)
{
    runLoop(state, "for (i = 0; i < 1000000; i++) {}");
}
BENCHMARK(BM_EmptyLoop)->Unit(benchmark::kMillisecond);

void BM_SumLoop(benchmark::State& state)
{
    runLoop(state, "s = 0; for (i = 0; i < 1000000; i++) s = s + i;");
}
BENCHMARK(BM_SumLoop)->Unit(benchmark::kMillisecond);

void BM_LoopOverAGlobalBound(benchmark::State& state)
{
    // limit is the global that the module opened in runLoop defines.
    runLoop(state, "i = 0; while (i < limit) i++;");
}
BENCHMARK(BM_LoopOverAGlobalBound)->Unit(benchmark::kMillisecond);

void BM_CallLoop(benchmark::State& state)
{
    runLoop(state, "s = 0; for (i = 0; i < 1000000; i++) s = add(s, i);");
}
BENCHMARK(BM_CallLoop)->Unit(benchmark::kMillisecond);

void BM_StringLoop(benchmark::State& state)
{
    runLoop(state, "s = \"\"; for (i = 0; i < 1000000; i++) { t = s @ \"x\"; if (t[0] == 120) s = \"\"; }");
}
BENCHMARK(BM_StringLoop)->Unit(benchmark::kMillisecond);

}  // namespace
