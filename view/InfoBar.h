#pragma once

#include <string_view>

namespace zav {

// The frame's status bar as the core sees it: the status text of the current
// view, the modified and macro-recording indicators, the busy box shown while a
// command runs, and a message text. The window layer draws it; every call may
// come from any thread and must not wait for the user-interface thread.
class InfoBar {
public:
    virtual ~InfoBar() = default;

    virtual void setStatus(std::string_view text) = 0;
    // Repaints only when the text changed.
    virtual void setMessage(std::string_view text) = 0;
    virtual void clearMessage() = 0;
    virtual void setModifiedMark(bool modified) = 0;
    virtual void setRecording(bool recording) = 0;
    virtual void setRunning(bool running) = 0;
};

}  // namespace zav
