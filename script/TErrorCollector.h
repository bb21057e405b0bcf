#pragma once

#include <atomic>
#include <iosfwd>
#include <mutex>
#include <string_view>

namespace zav {

// The sink of every error the lexers and the parser find. It counts the errors and
// shows them; this base writes one line per report to an output stream (standard
// output unless told otherwise). The message window's collector derives from it and
// shows the same reports in its own form.
//
// The count is shared by every thread that reports; each report is written whole.
class TErrorCollector {
public:
    explicit TErrorCollector(std::ostream& out);
    TErrorCollector();
    TErrorCollector(const TErrorCollector&) = delete;
    TErrorCollector& operator=(const TErrorCollector&) = delete;
    virtual ~TErrorCollector() = default;

    void reset() { count_.store(0, std::memory_order_relaxed); }
    int errorCount() const { return count_.load(std::memory_order_relaxed); }

    // A parser error at a token of a module ("<internal>" for text compiled from
    // memory). Counts one error.
    void reportAt(std::string_view moduleName, int column, int line, std::string_view message);
    // A lexer error at the stream's current position. Counts one error.
    void reportLexical(int column, int line, std::string_view message);
    // A plain message (a file that could not be opened, start-up notes); not counted.
    virtual void message(std::string_view text);
    // A line of script output (the print and debug commands); not counted.
    virtual void print(std::string_view text);

protected:
    // How a collector shows the two kinds of error; the count is kept by the caller.
    virtual void showAt(std::string_view moduleName, int column, int line, std::string_view message);
    virtual void showLexical(int column, int line, std::string_view message);

    // Writes one whole line to the output stream.
    void writeLine(std::string_view line);

private:
    std::ostream& out_;
    std::mutex outMutex_;
    std::atomic<int> count_{0};
};

// The process's collector: the message window's once it exists, until then one
// that writes to standard output. setErrorCollector(nullptr) goes back to that one;
// the caller keeps ownership of what it installs.
TErrorCollector& errorCollector();
void setErrorCollector(TErrorCollector* collector);

}  // namespace zav
