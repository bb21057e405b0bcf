#pragma once

#include "script/TBLexer.h"

namespace zav {

// The lexer of key-sequence strings such as "Ctrl+K-Ctrl+B": operators "+" and "-",
// no punctuation, the modifier and key names as keywords, no directive ('#' is an
// ordinary character).
class KeyStringLexer : public TBLexer {
public:
    KeyStringLexer(SourceStream& stream, TErrorCollector& collector);

private:
    static const LexerTables& initTables();
};

}  // namespace zav
