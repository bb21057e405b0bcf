// Lexing and parsing: once for every keystroke (a typed character becomes a command
// string) and once for every script the editor loads.

#include "script/ModuleDefinitions.h"
#include "script/Parser.h"
#include "script/SourceStream.h"
#include "script/TErrorCollector.h"
#include "script/TLexer.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <ostream>
#include <string>

namespace {

using namespace zav;

std::ostream& nowhere()
{
    static std::ostream stream(nullptr);
    return stream;
}

// Counts each definition that parseModule hands over and drops its name and nodes.
// BM_CompileModule checks the count to see that the parse produced something.
class DroppingDefinitions : public ModuleDefinitions {
public:
    void defineGlobal(std::string, NodePtr) override { ++count; }
    void addFunction(std::string, NodePtr, NodePtr) override { ++count; }
    int count = 0;
};

// A module of exactly `lines` lines in the style of the start-up scripts: globals,
// and functions with conditions, loops, switches, string building and calls.
std::string typicalModule(int lines)
{
    // The template has 19 rows. The first '%' in a row is replaced by the copy's number, so each
    // copy defines its own function and global names.
    static const char* const function[] = {
        "// Moves the cursor and marks the word under it.",
        "markWordAt%(pos, &count)",
        "{",
        "    if (pos < 0 || getSetting(\"persistentblocks\") == 1) {",
        "        messageBox(\"Nothing to mark at \" @ pos, 3);",
        "        return 0;",
        "    }",
        "    for (i = 0; i < count; i++) {",
        "        switch (getCharAt(pos + i)) {",
        "        case 32: case 9: break;",
        "        default: text @= getCharAt(pos + i); count -= 1;",
        "        }",
        "    }",
        "    while (isWordChar(pos++)) toRight();",
        "    words[n++] = [text, pos, :markWordAt%(pos - 1, count)];",
        "    return insertString( \"\\t\" @ text @ '\\n' );",
        "}",
        "limit% = 80 * 2 - 1;",
        "",
    };
    constexpr int kFunctionLines = std::size(function);
    std::string text;
    int line = 0;
    // Only whole copies are added while they fit. With lines = 5000 that is 263 copies, or 4997
    // lines, and the loop below pads the remaining 3.
    for (int copy = 0; line + kFunctionLines <= lines; ++copy) {
        for (const char* row : function) {
            std::string numbered = row;
            if (const auto mark = numbered.find('%'); mark != std::string::npos)
                numbered.replace(mark, 1, std::to_string(copy));
            // Every row ends in a newline, so the text has exactly `lines` newlines.
            text += numbered + '\n';
            ++line;
        }
    }
    for (; line < lines; ++line)
        text += "// (end)\n";
    return text;
}

void BM_CommandString(benchmark::State& state)
{
    TErrorCollector collector(nowhere());
    const std::string command = "insertString( \"a\" );";
    // Stream, lexer and context are built anew on each iteration, as they are for each keystroke,
    // so their setup is part of the figure.
    for (auto _ : state) {
        SourceStream stream = SourceStream::fromString(command);
        TLexer lexer(stream, collector);
        ParserContext context(collector);
        ParseResult result = parseStatementList(context, lexer.tokenize());
        // Keeps the tree in use so that the parse is not optimised away.
        benchmark::DoNotOptimize(result.tree.get());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CommandString);

void BM_TokenizeModule(benchmark::State& state)
{
    TErrorCollector collector(nowhere());
    // state.range(0) is the Arg given at registration, 5000 lines.
    const std::string module = typicalModule(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SourceStream stream = SourceStream::fromString(module);
        TLexer lexer(stream, collector);
        // Tokenizing alone, without parsing, so the difference from BM_CompileModule is the
        // parser's share.
        benchmark::DoNotOptimize(lexer.tokenize().size());
    }
    // Bytes processed turn the time into a throughput in bytes per second of module text.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(module.size()));
}
BENCHMARK(BM_TokenizeModule)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_CompileModule(benchmark::State& state)
{
    TErrorCollector collector(nowhere());
    const std::string module = typicalModule(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SourceStream stream = SourceStream::fromString(module);
        TLexer lexer(stream, collector);
        ParserContext context(collector, "bench.z");
        DroppingDefinitions definitions;
        parseModule(context, lexer.tokenize(), definitions);
        // An error, or a module that defined nothing, marks the run as failed rather than
        // reporting a time for a parse that did no work.
        if (context.errorCount() != 0 || definitions.count == 0)
            state.SkipWithError("the module did not parse");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(module.size()));
}
BENCHMARK(BM_CompileModule)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
