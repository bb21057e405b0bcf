/*
 * Builds the key-string lexer's tables once, in a function-local static initialized on first use,
 * and passes them to the base lexer on every construction.
 */
#include "script/KeyStringLexer.h"

namespace zav {

const LexerTables& KeyStringLexer::initTables()
{
    static const LexerTables tables(
        "+-", "",
        {"Ctrl", "Alt", "Shift", "Left", "Right", "Up", "Down", "PageUp", "PageDown", "Home", "End",
         "Insert", "Delete", "Escape", "Enter", "Backspace", "F1", "F2", "F3", "F4", "F5", "F6", "F7",
         "F8", "F9", "F10", "F11", "F12", "Return", "Tab", "Space"},
        false);
    return tables;
}

KeyStringLexer::KeyStringLexer(SourceStream& stream, TErrorCollector& collector)
    : TBLexer(stream, collector, initTables())
{
}

}  // namespace zav
