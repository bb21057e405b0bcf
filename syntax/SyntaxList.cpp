/*
 * Keeps the process's languages in one list sorted by name and looks them up by exact name or by
 * file extension, each lookup a linear walk in list order. The free functions all reach the single
 * list that syntaxList creates on first use.
 */
#include "syntax/SyntaxList.h"

#include "syntax/TextCompare.h"

namespace zav {

const Syntax& SyntaxList::add(std::unique_ptr<Syntax> syntax)
{
    std::size_t index = 0;
    while (index < languages_.count() && text::compare(languages_.at(index)->name(), syntax->name(), false) < 0)
        ++index;
    // The released pointer goes into languages_, which owns it from here on. The reference
    // returned stays valid because no language is ever removed.
    Syntax* added = syntax.release();
    languages_.insertAt(index, added);
    return *added;
}

const Syntax* SyntaxList::findByName(std::string_view name) const
{
    for (const Syntax* syntax : languages_) {
        if (syntax->name() == name)
            return syntax;
    }
    return nullptr;
}

const Syntax* SyntaxList::findForFile(std::string_view path) const
{
    // rfind takes the last dot, so for "a.tar.gz" the extension looked for is ".gz". The dot is
    // kept, to match extensions stored with their dot.
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return nullptr;
    const std::string_view extension = path.substr(dot);
    for (const Syntax* syntax : languages_) {
        for (const std::string& candidate : syntax->extensions()) {
            if (text::equalIgnoringCase(candidate, extension))
                return syntax;
        }
    }
    return nullptr;
}

SyntaxList& syntaxList()
{
    static SyntaxList list;
    return list;
}

const Syntax* findSyntaxByName(std::string_view name)
{
    return syntaxList().findByName(name);
}

const Syntax* findSyntaxForFile(std::string_view path)
{
    return syntaxList().findForFile(path);
}

}  // namespace zav
