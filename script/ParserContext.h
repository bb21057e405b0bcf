#pragma once

#include <string>
#include <string_view>

namespace zav {

class TErrorCollector;
struct Token;

// The state of one parse: where errors go and under which module name, and how many
// have been found. After more than kErrorLimit errors the parse is abandoned: every
// parsing step from then on returns at once, so a hopeless source ends quickly.
class ParserContext {
public:
    // The module name of text compiled from memory (command strings, macros).
    static constexpr std::string_view kInternalModule = "<internal>";
    static constexpr int kErrorLimit = 26;

    explicit ParserContext(TErrorCollector& collector, std::string moduleName = std::string(kInternalModule));

    const std::string& moduleName() const { return moduleName_; }
    TErrorCollector& collector() const { return collector_; }
    int errorCount() const { return errorCount_; }
    bool aborted() const { return aborted_; }

    // Reports a message at the token's position. An error reported while
    // kErrorLimit were already counted is the last one: it abandons the parse.
    void report(const Token& at, std::string_view message);
    // Abandons the parse without waiting for the error limit.
    void abort() { aborted_ = true; }

private:
    std::string moduleName_;
    TErrorCollector& collector_;
    int errorCount_ = 0;
    bool aborted_ = false;
};

}  // namespace zav
