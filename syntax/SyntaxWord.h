#pragma once

#include "syntax/TextStyle.h"

#include <string>

namespace zav {

// One entry of a language's word tables (keywords, prefix keywords, words that
// colour to the line's end, end-of-line comments, patterns): its text and style.
// requiresDelim: for a prefix keyword, the character after it must separate words;
// for a pattern, a match must stand between word separators.
struct SyntaxWord {
    TextStyle style;
    bool requiresDelim = false;
    std::string text;

    int length() const { return static_cast<int>(text.size()); }
};

}  // namespace zav
