#pragma once

#include "syntax/SectionDef.h"
#include "syntax/SyntaxPair.h"
#include "syntax/SyntaxWord.h"

#include <optional>
#include <string>
#include <vector>

namespace zav {

// A language as the syntax file describes it, in file order, before it is finished
// into a Syntax. The reader fills it statement by statement.
struct SyntaxDefinition {
    std::string name;
    std::vector<std::string> extensions;  // with their dot: ".c"
    std::vector<SectionDef> sections;
    std::optional<std::string> delimitors;  // as given, already followed by a space and a tab
    std::optional<char> literal;            // the escape character inside pairs and comments
    bool caseInsensitive = false;
    bool requiresDelimFront = true;  // "keyword" fills keywords (yes) or prefixKeywords (no)

    std::vector<SyntaxWord> keywords;
    std::vector<SyntaxWord> prefixKeywords;
    std::vector<SyntaxWord> eolwords;
    std::vector<SyntaxWord> eolcomments;
    std::vector<SyntaxWord> previouswords;  // read and kept; nothing colours with them
    std::vector<SyntaxWord> greps;
    std::vector<SyntaxPair> pairs;
    std::vector<SyntaxPair> multilinepairs;  // read and kept; nothing colours with them
    std::vector<SyntaxPair> multilinecomments;
};

}  // namespace zav
