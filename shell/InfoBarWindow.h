#pragma once

#include "buffer/ProgressDisplay.h"
#include "toolkit/Window.h"
#include "view/InfoBar.h"

#include <mutex>
#include <string>

namespace zav {

// The main window's status line along its bottom edge: from the left the current
// view's status text (line and column), the modified mark, the macro-recording
// mark and the busy box, then the message field (load progress, command messages)
// over the rest. Every setter may be called from any thread: it stores the value
// and asks for a repaint, never waiting for the user-interface thread. It also
// shows the progress of the loads the main window starts.
class InfoBarWindow : public Window, public InfoBar, public ProgressDisplay {
public:
    static constexpr int kStatusWidth = 160;
    static constexpr int kMarkWidth = 80;
    static constexpr int kBusyWidth = 20;

    InfoBarWindow(AWindow* parent, int x, int y, int width);

    // The bar's height: the default font's height and a margin of four pixels
    // above and below.
    int barHeight() const { return barHeight_; }

    // --- InfoBar and ProgressDisplay (any thread) -------------------------------------
    void setStatus(std::string_view text) override;
    void setMessage(std::string_view text) override;
    void clearMessage() override;
    void setModifiedMark(bool modified) override;
    void setRecording(bool recording) override;
    void setRunning(bool running) override;

    // What the bar shows (for tests and the window's title).
    std::string status() const;
    std::string message() const;
    bool modifiedMark() const;
    bool recording() const;
    bool running() const;

    void paint(const Rect& area, Graphics& surface) override;

private:
    // Stores the value under the lock; repaints when it changed.
    template <typename T>
    void update(T& field, const T& value);

    int barHeight_ = 0;
    mutable std::mutex mutex_;
    std::string status_;
    std::string message_;
    bool modified_ = false;
    bool recording_ = false;
    bool running_ = false;
};

}  // namespace zav
