/*
 * Counts and shows the error reports of the lexers and the parser, and picks the collector the
 * process uses. Each report first adds one to an atomic count, then hands the text to a virtual
 * show method, whose base form formats it and writes it through writeLine under a mutex.
 * errorCollector() returns the collector installed through setErrorCollector, or else a
 * function-local collector on standard output.
 */
#include "script/TErrorCollector.h"

#include <iostream>
#include <string>

namespace zav {

TErrorCollector::TErrorCollector(std::ostream& out) : out_(out) {}

TErrorCollector::TErrorCollector() : TErrorCollector(std::cout) {}

void TErrorCollector::reportAt(std::string_view moduleName, int column, int line, std::string_view message)
{
    // The count is raised before the virtual show call, so an override of showAt never has to
    // count. Relaxed order is enough because nothing is ordered against the count.
    count_.fetch_add(1, std::memory_order_relaxed);
    showAt(moduleName, column, line, message);
}

void TErrorCollector::reportLexical(int column, int line, std::string_view message)
{
    count_.fetch_add(1, std::memory_order_relaxed);
    showLexical(column, line, message);
}

void TErrorCollector::message(std::string_view text)
{
    writeLine(text);
}

void TErrorCollector::print(std::string_view text)
{
    writeLine(text);
}

void TErrorCollector::showAt(std::string_view moduleName, int column, int line, std::string_view message)
{
    std::string text(moduleName);
    text += " (" + std::to_string(column) + ':' + std::to_string(line) + ") ";
    text += message;
    writeLine(text);
}

void TErrorCollector::showLexical(int column, int line, std::string_view message)
{
    std::string text = '(' + std::to_string(column) + ':' + std::to_string(line) + ") ";
    text += message;
    writeLine(text);
}

void TErrorCollector::writeLine(std::string_view line)
{
    // The lock keeps reports from several threads from interleaving within one line. The flush
    // makes each line visible at once.
    const std::lock_guard lock(outMutex_);
    out_ << line << '\n';
    out_.flush();
}

namespace {

std::atomic<TErrorCollector*> installed{nullptr};

TErrorCollector& standardOutputCollector()
{
    // Built on first use; the language makes that first construction thread-safe.
    static TErrorCollector instance;
    return instance;
}

}  // namespace

TErrorCollector& errorCollector()
{
    // The acquire load pairs with the release store in setErrorCollector, so a collector installed
    // by another thread is seen fully constructed.
    TErrorCollector* current = installed.load(std::memory_order_acquire);
    return current ? *current : standardOutputCollector();
}

void setErrorCollector(TErrorCollector* collector)
{
    installed.store(collector, std::memory_order_release);
}

}  // namespace zav
