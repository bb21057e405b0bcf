#pragma once

#include "base/AObject.h"
#include "syntax/SyntaxDefinition.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

// One language of the syntax file, finished and immutable: its tables sorted so
// that words are found by binary search and, where several openers match at one
// place, the one that sorts first wins. Views keep plain pointers to it; the
// process's languages live until the program ends (SyntaxList).
//
// Sort orders: keywords, prefix keywords, eolwords, previouswords and greps by
// text, ignoring ASCII case when the language is case-insensitive, else byte by
// byte; eolcomments by text byte by byte; pairs, multilinepairs and
// multilinecomments by opener byte by byte. Equal keys keep their file order.
class Syntax : public AObject {
public:
    // Finishes a definition. A language without its own delimitors takes a copy of
    // standardDelimitors (the setting's value now; later changes do not reach it).
    Syntax(SyntaxDefinition definition, std::string_view standardDelimitors);

    const std::string& name() const { return d_.name; }
    const std::vector<std::string>& extensions() const { return d_.extensions; }
    const std::vector<SectionDef>& sections() const { return d_.sections; }
    const std::string& delimitors() const { return delimitors_; }
    bool isDelimitor(char ch) const { return delimitorSet_[static_cast<unsigned char>(ch)]; }
    bool hasLiteral() const { return d_.literal.has_value(); }
    // The escape character; only meaningful when hasLiteral().
    char literal() const { return d_.literal.value_or('\0'); }
    bool isLiteral(char ch) const { return d_.literal && *d_.literal == ch; }
    bool caseInsensitive() const { return d_.caseInsensitive; }

    const std::vector<SyntaxWord>& keywords() const { return d_.keywords; }
    const std::vector<SyntaxWord>& prefixKeywords() const { return d_.prefixKeywords; }
    const std::vector<SyntaxWord>& eolwords() const { return d_.eolwords; }
    const std::vector<SyntaxWord>& eolcomments() const { return d_.eolcomments; }
    const std::vector<SyntaxWord>& previouswords() const { return d_.previouswords; }
    const std::vector<SyntaxWord>& greps() const { return d_.greps; }
    const std::vector<SyntaxPair>& pairs() const { return d_.pairs; }
    const std::vector<SyntaxPair>& multilinepairs() const { return d_.multilinepairs; }
    const std::vector<SyntaxPair>& multilinecomments() const { return d_.multilinecomments; }

    int maxEolwordLength() const { return maxEolwordLength_; }
    // The longest opener or closer among the multi-line comments.
    int maxMultilineLength() const { return maxMultilineLength_; }

    // Word lookup (exact): the entry whose text equals word, compared as the
    // language compares (case folded when case-insensitive); null when none.
    const SyntaxWord* findKeyword(std::string_view word) const;
    const SyntaxWord* findEolword(std::string_view word) const;
    // Prefix lookup: the longest prefix keyword that text begins with and whose
    // delimiter demand holds (the character after it, text[length], separates
    // words, or the text ends there); null when none.
    const SyntaxWord* findPrefixKeyword(std::string_view text) const;

    // For the region scan: whether a byte can begin a pair opener, an eolcomment or
    // a multi-line comment opener; the longest of all those openers and closers;
    // and whether every line start outside a comment region is a place where the
    // scan starts afresh (no pair opener or closer holds a line break).
    bool mayStartToken(char ch) const { return tokenStarts_[static_cast<unsigned char>(ch)]; }
    const std::array<bool, 256>& tokenStarts() const { return tokenStarts_; }
    int maxTokenLength() const { return maxTokenLength_; }
    bool lineSafe() const { return lineSafe_; }

private:
    SyntaxDefinition d_;
    std::string delimitors_;
    std::array<bool, 256> delimitorSet_{};
    std::array<bool, 256> tokenStarts_{};
    int maxEolwordLength_ = 0;
    int maxMultilineLength_ = 0;
    int maxTokenLength_ = 0;
    bool lineSafe_ = true;
};

}  // namespace zav
