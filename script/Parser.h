#pragma once

#include "script/ParserContext.h"
#include "script/ScriptNode.h"
#include "script/Token.h"

#include <cstddef>
#include <span>

namespace zav {

class ModuleDefinitions;

struct ParseResult {
    NodePtr tree;      // null when nothing parsed
    std::size_t next;  // index of the first token not used
};

// Parses a command string: statements until the tokens run out or a statement makes
// no progress (the rest is then ignored). The tree belongs to the caller. Errors go
// to the context's collector; whatever parsed correctly is in the tree.
ParseResult parseStatementList(ParserContext& context, std::span<const Token> tokens);

// Parses a module: global variable definitions and function definitions and
// declarations, handed to definitions as they are found, until the tokens run out
// or the parse is abandoned.
void parseModule(ParserContext& context, std::span<const Token> tokens, ModuleDefinitions& definitions);

}  // namespace zav
