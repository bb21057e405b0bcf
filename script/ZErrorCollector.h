#pragma once

#include "script/TErrorCollector.h"

#include <mutex>
#include <string_view>

namespace zav {

class MessageWindow;
class TextBuffer;

// The running editor's collector: each report becomes one line at the end of the
// message buffer "*messages*", which the docked message window shows, so messages
// can be read, searched and edited like any text.
//   parser error   "MODULE (LINE, COLUMN) : MESSAGE"
//   lexer error    "(Line: LINE, Col: COLUMN) : MESSAGE"
//   print          the text itself
//   plain message  dropped
// After an error (not after print) the message window, once one is attached, is
// asked to show itself.
//
// The buffer is registered under the collector for its lifetime; the window that
// shows it registers it under itself too. Any thread may report; each line goes in
// whole under the buffer's write lock, so a thread must not report while it holds
// a read slot of the message buffer.
class ZErrorCollector : public TErrorCollector {
public:
    static constexpr std::string_view kBufferName = "*messages*";

    ZErrorCollector();
    ~ZErrorCollector() override;

    TextBuffer& buffer() const { return buffer_; }

    // The window that shows the buffer (null: none). It is not called any more once
    // it has been replaced; any thread.
    void setWindow(MessageWindow* window);
    // Shows or hides the window; nothing without one.
    void display(bool show);
    // Whether the window is shown; false without one.
    bool isDisplayed() const;

    void message(std::string_view text) override;
    void print(std::string_view text) override;

protected:
    void showAt(std::string_view moduleName, int column, int line, std::string_view message) override;
    void showLexical(int column, int line, std::string_view message) override;

private:
    void appendLine(std::string_view text);

    TextBuffer& buffer_;
    mutable std::mutex windowMutex_;  // held while the window is called
    MessageWindow* window_ = nullptr;
};

// The process's collector when it is the message window's, else null.
ZErrorCollector* messageCollector();

}  // namespace zav
