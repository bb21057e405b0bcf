#pragma once

#include "script/ModuleDefinitions.h"
#include "script/Parser.h"
#include "script/ScriptNode.h"
#include "script/SourceStream.h"
#include "script/TErrorCollector.h"
#include "script/TLexer.h"

#include "SExpression.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zav::test {

// The output stream of a RecordingCollector, built before the collector itself.
struct RecordingStream {
    std::ostringstream stream;
};

// A collector whose output (the standard-output form of every report) is kept as
// lines for the test to read.
class RecordingCollector : private RecordingStream, public TErrorCollector {
public:
    RecordingCollector() : TErrorCollector(stream) {}

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::istringstream in(stream.str());
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    }
};

// Every script test checks that the nodes it made were all destroyed again.
class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override { liveAtStart_ = ScriptNode::liveCount(); }
    void TearDown() override { EXPECT_EQ(ScriptNode::liveCount(), liveAtStart_) << "syntax-tree nodes leaked"; }

private:
    long liveAtStart_ = 0;
};

// The result of parsing a piece of source: the printed tree and the messages.
struct Parsed {
    std::string tree;
    std::vector<std::string> messages;
};

// Lexes and parses source as a command string.
inline Parsed parseCommand(std::string_view source)
{
    RecordingCollector collector;
    SourceStream stream = SourceStream::fromString(source);
    TLexer lexer(stream, collector);
    ParserContext context(collector);
    const ParseResult result = parseStatementList(context, lexer.tokenize());
    return {toSExpression(result.tree.get()), collector.lines()};
}

// Keeps what a module defines in printed form, one line per definition:
//   "x = <tree>", "f(a &b) <tree>", "f(a) ;" (a declaration).
class RecordingDefinitions : public ModuleDefinitions {
public:
    void defineGlobal(std::string name, NodePtr definition) override
    {
        lines.push_back(name + " = " + toSExpression(definition.get()));
    }

    void addFunction(std::string name, NodePtr parameters, NodePtr body) override
    {
        std::string line = name + '(';
        for (std::size_t i = 0; i < parameters->elementCount(); ++i)
            line += (i ? " " : "") + toSExpression(parameters->element(i));
        line += body ? ") " + toSExpression(body.get()) : std::string(") ;");
        lines.push_back(line);
    }

    std::vector<std::string> lines;
};

struct ParsedModule {
    std::vector<std::string> definitions;
    std::vector<std::string> messages;
};

inline ParsedModule parseModuleText(std::string_view source, std::string moduleName = "m.z")
{
    RecordingCollector collector;
    SourceStream stream = SourceStream::fromString(source);
    TLexer lexer(stream, collector);
    ParserContext context(collector, std::move(moduleName));
    RecordingDefinitions definitions;
    parseModule(context, lexer.tokenize(), definitions);
    return {definitions.lines, collector.lines()};
}

}  // namespace zav::test
