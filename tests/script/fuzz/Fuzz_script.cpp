// Lexes and parses arbitrary bytes as a command string, as a module, as a key
// sequence and as a syntax file. Included files are compiled from their own names,
// so that nested compilation is exercised too. Every node made must be destroyed
// again.

#include "script/IncludeLoader.h"
#include "script/KeyStringLexer.h"
#include "script/ModuleDefinitions.h"
#include "script/Parser.h"
#include "script/SourceStream.h"
#include "script/SyntaxLexer.h"
#include "script/TErrorCollector.h"
#include "script/TLexer.h"

#include <cstdint>
#include <cstdlib>
#include <ostream>

namespace {

using namespace zav;

std::ostream& nowhere()
{
    static std::ostream stream(nullptr);
    return stream;
}

// Copies what it receives, so that copying is exercised, and drops both.
class DroppingDefinitions : public ModuleDefinitions {
public:
    void defineGlobal(std::string, NodePtr definition) override { const NodePtr copy = copyNode(definition.get()); }
    void addFunction(std::string, NodePtr parameters, NodePtr body) override
    {
        const NodePtr copies[] = {copyNode(parameters.get()), copyNode(body.get())};
    }
};

void compileModule(SourceStream& stream, TErrorCollector& collector, IncludeLoader& loader)
{
    TLexer lexer(stream, collector, &loader);
    ParserContext context(collector, "fuzz.z");
    DroppingDefinitions definitions;
    parseModule(context, lexer.tokenize(), definitions);
}

class NameAsSourceLoader : public IncludeLoader {
public:
    void loadInclude(const std::string& path, TErrorCollector& collector) override
    {
        SourceStream stream = SourceStream::fromString(path);
        compileModule(stream, collector, *this);
    }
};

template <typename Lexer>
void lexOnly(std::string_view source, TErrorCollector& collector)
{
    SourceStream stream = SourceStream::fromString(source);
    Lexer lexer(stream, collector);
    lexer.tokenize();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TErrorCollector collector(nowhere());
    static NameAsSourceLoader loader;
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    const long liveBefore = ScriptNode::liveCount();
    {
        SourceStream stream = SourceStream::fromString(source);
        TLexer lexer(stream, collector, &loader);
        ParserContext context(collector);
        const ParseResult result = parseStatementList(context, lexer.tokenize());
        if (result.next > lexer.tokens().size())
            std::abort();
        const NodePtr copy = copyNode(result.tree.get());
    }
    {
        SourceStream stream = SourceStream::fromString(source);
        compileModule(stream, collector, loader);
    }
    lexOnly<KeyStringLexer>(source, collector);
    lexOnly<SyntaxLexer>(source, collector);
    if (ScriptNode::liveCount() != liveBefore)
        std::abort();
    return 0;
}
