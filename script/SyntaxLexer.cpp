/*
 * Builds the syntax-definition lexer on one LexerTables shared by every instance and made on first
 * use. In those tables '=' is an operator, ',' and ':' are punctuation, and the file's statement
 * words are keywords; the '#' directive is off.
 */
#include "script/SyntaxLexer.h"

namespace zav {

const LexerTables& SyntaxLexer::initTables()
{
    static const LexerTables tables(
        "=", ",:",
        {"extensions", "define", "color", "caseinsensitive", "set", "foreground", "background",
         "fontattribute", "keyword", "eolcomment", "previousword", "pair", "multilinepair",
         "multilinecomment", "delimitors", "literal", "eolword", "name", "requiresDelimFront",
         "requiresDelimEnd", "grep", "requiresDelim", "sections"},
        false);
    return tables;
}

SyntaxLexer::SyntaxLexer(SourceStream& stream, TErrorCollector& collector)
    : TBLexer(stream, collector, initTables())
{
}

}  // namespace zav
