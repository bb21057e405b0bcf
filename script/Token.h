#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zav {

// Token kinds; the codes are those of the character class that starts the token,
// except for keywords and identifiers.
enum class TokenKind : std::int32_t {
    Keyword = 0,     // a word equal to one of the lexer's keywords
    Operator = 2,    // a maximal run of operator characters, or one punctuation character
    Identifier = 3,  // any other word
    Number = 6,      // a digit followed by letters and digits
    String = 8,      // a quoted literal: its contents without quotes, escapes resolved
};

// One token of a source. line and column are the stream's position just after the
// token's first character was read, so a token that starts in column 1 records
// column 2.
struct Token {
    TokenKind kind;
    std::int32_t line;
    std::int32_t column;
    std::string text;

    bool is(TokenKind k, std::string_view t) const { return kind == k && text == t; }
    bool isOperator(std::string_view t) const { return is(TokenKind::Operator, t); }
    bool isKeyword(std::string_view t) const { return is(TokenKind::Keyword, t); }
};

}  // namespace zav
