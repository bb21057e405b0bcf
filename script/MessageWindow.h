#pragma once

namespace zav {

// The window that shows the message buffer, as the message collector sees it: the
// collector shows it after an error, and the messageWindowDisplay and
// messageWindowVisible commands ask it through the collector. Called on any thread,
// possibly while the caller holds locks: an implementation never waits for the
// user-interface thread here (it posts the change and returns).
class MessageWindow {
public:
    MessageWindow() = default;
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    virtual ~MessageWindow() = default;

    virtual void display(bool show) = 0;
    // Whether the window is shown (or asked to be shown).
    virtual bool isDisplayed() const = 0;
};

}  // namespace zav
