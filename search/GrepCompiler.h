#pragma once

#include "search/GrepSyntax.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace zav {

// Turns the text of a pattern into a chain of GrepSyntax elements (see
// GrepSearch.h for the language). One compiler per pattern.
class GrepCompiler {
public:
    explicit GrepCompiler(int maxNesting) : maxNesting_(maxNesting) {}

    // The chain of the whole pattern, or null when the pattern is invalid (also
    // for an empty pattern, which has nothing to find).
    std::unique_ptr<GrepSyntax> compile(std::string_view pattern);
    // The number of groups met while compiling.
    int groupCount() const { return groups_; }

private:
    // The chain of one pattern or group; null when it is empty or invalid
    // (failed_ tells which).
    std::unique_ptr<GrepSyntax> chain(std::string_view pattern, int depth);
    // A class from "[" at `at`; moves `at` past its "]".
    std::unique_ptr<GrepSyntax> bracketClass(std::string_view pattern, std::size_t& at);
    // A literal run from `at`, as one or two strings (the second being the last
    // byte when a repetition follows); moves `at` past the run.
    void literalRun(std::string_view pattern, std::size_t& at, std::vector<std::unique_ptr<GrepSyntax>>& elements);

    std::nullptr_t fail()
    {
        failed_ = true;
        return nullptr;
    }

    const int maxNesting_;
    int groups_ = 0;
    bool failed_ = false;
};

// A numeric escape at `at`: a backslash and "x" with two hexadecimal digits, or a
// backslash and three decimal digits (taken modulo 256). Its byte and length.
struct NumericEscape {
    unsigned char value;
    std::size_t length;
};
std::optional<NumericEscape> numericEscapeAt(std::string_view pattern, std::size_t at);

}  // namespace zav
