#pragma once

#include "base/Vector.h"
#include "syntax/Syntax.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace zav {

// The languages of the syntax file, sorted by name byte by byte. The list owns
// them; a language is never removed, so pointers to it stay valid for the list's
// life (the process's list lives until the program ends).
class SyntaxList {
public:
    SyntaxList() = default;
    SyntaxList(const SyntaxList&) = delete;
    SyntaxList& operator=(const SyntaxList&) = delete;

    // Inserts before the first language whose name is greater than or equal to the
    // new one, so a second language of a name is found before its namesake.
    const Syntax& add(std::unique_ptr<Syntax> syntax);

    std::size_t count() const { return languages_.count(); }
    // The language at a 0-based index of the sorted list, or null.
    const Syntax* at(std::size_t index) const { return languages_.at(index); }

    // The first language whose name equals name byte for byte, or null.
    const Syntax* findByName(std::string_view name) const;
    // The first language (in list order, each language's extensions in file order)
    // with an extension equal, ignoring case, to the text from the last '.' of
    // path to its end; null when the path has no '.' or nothing matches.
    const Syntax* findForFile(std::string_view path) const;

    auto begin() const { return languages_.begin(); }
    auto end() const { return languages_.end(); }

private:
    Vector<Syntax> languages_{true};
};

// The process's languages, filled once at start-up by readSyntaxFile.
SyntaxList& syntaxList();
const Syntax* findSyntaxByName(std::string_view name);
const Syntax* findSyntaxForFile(std::string_view path);

}  // namespace zav
