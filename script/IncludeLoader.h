#pragma once

#include <string>

namespace zav {

class TErrorCollector;

// Compiles a file named by an include directive as a module of its own. The module
// system installs the process's loader at start-up; a TLexer calls it while it
// tokenizes, so the included definitions are entered before the including source is
// parsed. The included file's tokens never join the including source.
class IncludeLoader {
public:
    virtual ~IncludeLoader() = default;

    // path: the file, already resolved against the including file's directory.
    // The loader reports a file it cannot open ("Failed to open '%s'") to the
    // collector itself, and sends the module's errors there too.
    virtual void loadInclude(const std::string& path, TErrorCollector& collector) = 0;
};

// The process's loader, or nullptr while none is installed (includes are then
// ignored). The caller keeps ownership and must uninstall before destroying it.
IncludeLoader* includeLoader();
void setIncludeLoader(IncludeLoader* loader);

}  // namespace zav
