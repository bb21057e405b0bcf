#pragma once

#include "syntax/Syntax.h"
#include "syntax/SyntaxList.h"
#include "syntax/SyntaxReader.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace zav {

inline void PrintTo(const SyntaxFileError& error, std::ostream* out)
{
    *out << '{' << error.stringNumber << ", \"" << error.text << "\", " << error.line << '}';
}

}  // namespace zav

namespace zav::test {

// The standarddelim setting's first value, as the reader's default delimitors.
inline constexpr std::string_view kStandardDelimitors = " \t,.;:+-*/\"'/(){}[]<>";

// Languages read from a syntax text, with the reader's first error.
struct ReadLanguages {
    SyntaxList list;
    std::optional<SyntaxFileError> error;

    explicit ReadLanguages(std::string_view text)
    {
        error = SyntaxReader(list, std::string(kStandardDelimitors)).read(text);
    }

    // The first language in the list, or null.
    const Syntax* first() const { return list.at(0); }
};

}  // namespace zav::test
