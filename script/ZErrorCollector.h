#pragma once

#include "script/TErrorCollector.h"

#include <functional>
#include <string_view>

namespace zav {

class TextBuffer;

// The running editor's collector: each report becomes one line at the end of the
// message buffer "*messages*", which the docked message window shows, so messages
// can be read, searched and edited like any text.
//   parser error   "MODULE (LINE, COLUMN) : MESSAGE"
//   lexer error    "(Line: LINE, Col: COLUMN) : MESSAGE"
//   print          the text itself
//   plain message  dropped
// After an error (not after print) the message window is asked to show itself.
//
// The buffer is registered under the collector for its lifetime; the window that
// shows it registers it under itself too. Any thread may report; each line goes in
// whole under the buffer's write lock, so a thread must not report while it holds
// a read slot of the message buffer.
class ZErrorCollector : public TErrorCollector {
public:
    static constexpr std::string_view kBufferName = "*messages*";

    // showWindow makes the message window visible; it may be empty.
    explicit ZErrorCollector(std::function<void()> showWindow = {});
    ~ZErrorCollector() override;

    TextBuffer& buffer() const { return buffer_; }

    void message(std::string_view text) override;
    void print(std::string_view text) override;

protected:
    void showAt(std::string_view moduleName, int column, int line, std::string_view message) override;
    void showLexical(int column, int line, std::string_view message) override;

private:
    void appendLine(std::string_view text);
    void showWindow() const;

    TextBuffer& buffer_;
    const std::function<void()> showWindow_;
};

}  // namespace zav
