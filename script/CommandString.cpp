/*
 * Parses a string of Z statements and evaluates the resulting tree against an executor, all in one
 * call.
 */
#include "script/CommandString.h"

#include "script/Evaluator.h"
#include "script/Parser.h"
#include "script/ParserContext.h"
#include "script/ScriptModule.h"
#include "script/SourceStream.h"
#include "script/TErrorCollector.h"
#include "script/TLexer.h"

namespace zav {

void executeCommandString(ZCommandExecutor& executor, std::string_view text)
{
    NodePtr tree;
    {
        // The stream, lexer and parser context live only in this block and are gone before
        // evaluation starts; only the tree is kept.
        TErrorCollector& collector = errorCollector();
        SourceStream stream = SourceStream::fromString(text);
        TLexer lexer(stream, collector, &moduleIncludeLoader());
        ParserContext context(collector);
        tree = parseStatementList(context, lexer.tokenize()).tree;
    }
    Evaluator evaluator(executor);
    // A tree that did not parse may be null, and run does nothing for null.
    evaluator.run(tree.get());
}

}  // namespace zav
