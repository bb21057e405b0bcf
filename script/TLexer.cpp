#include "script/TLexer.h"

#include "script/IncludeLoader.h"
#include "script/SourceStream.h"
#include "platform/Paths.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

namespace zav {

namespace {

std::atomic<IncludeLoader*> installedLoader{nullptr};

// The files being included on this thread, outermost first (full paths).
thread_local std::vector<std::string> includeChain;

class IncludeChainEntry {
public:
    explicit IncludeChainEntry(std::string path) { includeChain.push_back(std::move(path)); }
    IncludeChainEntry(const IncludeChainEntry&) = delete;
    IncludeChainEntry& operator=(const IncludeChainEntry&) = delete;
    ~IncludeChainEntry() { includeChain.pop_back(); }
};

}  // namespace

IncludeLoader* includeLoader()
{
    return installedLoader.load(std::memory_order_acquire);
}

void setIncludeLoader(IncludeLoader* loader)
{
    installedLoader.store(loader, std::memory_order_release);
}

const LexerTables& TLexer::initTables()
{
    static const LexerTables tables("<>=+-!*/%&|^~@", "(),;:[]{}",
                                    {"if", "else", "while", "for", "break", "continue", "do", "return",
                                     "switch", "case", "default"},
                                    true);
    return tables;
}

TLexer::TLexer(SourceStream& stream, TErrorCollector& collector, IncludeLoader* loader)
    : TBLexer(stream, collector, initTables()), loader_(loader ? loader : includeLoader())
{
}

std::string TLexer::resolveInclude(const SourceStream& including, const std::string& name)
{
    if (including.kind() != SourceStream::Kind::File || name.starts_with('/'))
        return name;
    return std::string(platform::directoryPart(including.path())) + name;
}

void TLexer::includeFile(const std::string& name)
{
    if (!loader_)
        return;
    const std::string path = resolveInclude(stream(), name);
    // A file that includes itself would be compiled without end, and so would a
    // chain of files that comes back to one of them: the chain holds the files
    // being compiled on this thread, the outermost one included.
    std::optional<IncludeChainEntry> outermost;
    if (includeChain.empty() && stream().kind() == SourceStream::Kind::File)
        outermost.emplace(platform::fullPath(stream().path()));
    const std::string full = platform::fullPath(path);
    if (includeChain.size() > kMaxIncludeDepth ||
        std::find(includeChain.begin(), includeChain.end(), full) != includeChain.end()) {
        reportLexical("Preprocessor error");
        return;
    }
    const IncludeChainEntry entry(full);
    loader_->loadInclude(path, collector());
}

}  // namespace zav
