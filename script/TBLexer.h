#pragma once

#include "script/Token.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

class SourceStream;
class TErrorCollector;

// What tells one of the editor's little languages from another: its operator and
// punctuation characters, its keywords and whether it knows the include directive.
// Built once per language (see each lexer's initTables()) and shared by every lexer
// of that language.
class LexerTables {
public:
    enum class CharClass : std::uint8_t { Quote, Backslash, Operator, Punctuation, Whitespace, Digit, Letter };

    LexerTables(std::string_view operators, std::string_view punctuation,
                std::initializer_list<std::string_view> keywords, bool preprocessor);

    // The classes are tested in the order of CharClass: a character listed as an
    // operator is never a letter, and so on; everything unlisted is a letter.
    CharClass classOf(int ch) const { return classes_[static_cast<std::uint8_t>(ch)]; }
    bool isKeyword(std::string_view word) const;
    bool preprocessor() const { return preprocessor_; }

private:
    std::array<CharClass, 256> classes_{};
    std::vector<std::string_view> keywords_;
    bool preprocessor_;
};

// The lexer shared by the Z language, key sequences and the syntax file: turns a
// whole source stream into a list of tokens at once, so that the parser can look
// ahead freely. Lexical errors go to the collector and never stop tokenizing.
//
// Each language is a subclass that only supplies its tables; TLexer also acts on
// the include directive. A lexer lives for one compilation; its tokens die with it.
class TBLexer {
public:
    TBLexer(const TBLexer&) = delete;
    TBLexer& operator=(const TBLexer&) = delete;
    virtual ~TBLexer() = default;

    // Reads the whole stream (call it once) and returns its tokens, which stay
    // owned by the lexer. Empty for a source without tokens.
    const std::vector<Token>& tokenize();
    const std::vector<Token>& tokens() const { return tokens_; }

protected:
    TBLexer(SourceStream& stream, TErrorCollector& collector, const LexerTables& tables);

    // Acts on `#include "name"`; only called when the language has the directive.
    virtual void includeFile(const std::string& name);

    SourceStream& stream() const { return stream_; }
    TErrorCollector& collector() const { return collector_; }
    void reportLexical(std::string_view message) const;

private:
    // Reads past whitespace and comments; the first other character, or kEnd.
    int skipBlanks();
    void skipRestOfLine();
    void readDirective();
    void readToken(int first);
    void readStringLiteral(int quote, std::string& text);
    // Appends every following character that keeps() accepts; stops before the
    // first other one.
    template <typename Keeps>
    void readRun(std::string& text, Keeps keeps);

    SourceStream& stream_;
    TErrorCollector& collector_;
    const LexerTables& tables_;
    std::vector<Token> tokens_;
};

}  // namespace zav
