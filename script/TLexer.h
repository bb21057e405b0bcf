#pragma once

#include "script/TBLexer.h"

#include <cstddef>

namespace zav {

// The lexer of Z scripts: operators "<>=+-!*/%&|^~@", punctuation "(),;:[]{}", the
// eleven statement keywords, and the include directive, which has the included file
// compiled as a module of its own at once.
class IncludeLoader;

class TLexer : public TBLexer {
public:
    // Files are included through loader; by default the process's include loader.
    TLexer(SourceStream& stream, TErrorCollector& collector, IncludeLoader* loader = nullptr);

    // How deeply includes may nest on one thread; a file that includes itself,
    // directly or not, is refused at once.
    static constexpr std::size_t kMaxIncludeDepth = 16;

    // The file an include directive names: relative to the including file's
    // directory, unless the name is absolute or the source is not a file.
    static std::string resolveInclude(const SourceStream& including, const std::string& name);

protected:
    void includeFile(const std::string& name) override;

private:
    static const LexerTables& initTables();

    IncludeLoader* loader_;
};

}  // namespace zav
