#pragma once

#include "script/TBLexer.h"

namespace zav {

// The lexer of the syntax definition file: operator "=", punctuation "," and ":",
// the statement words of that file as keywords, no directive. '/' and '#' are
// ordinary word characters there ("//" still starts a comment).
class SyntaxLexer : public TBLexer {
public:
    SyntaxLexer(SourceStream& stream, TErrorCollector& collector);

private:
    static const LexerTables& initTables();
};

}  // namespace zav
