#pragma once

#include "tools/CaptureTarget.h"

#include <functional>
#include <mutex>

namespace zav {

class View;

// Captured output inserted into a control's current view at its cursor, the cursor
// ending behind the new bytes (never replacing the block or writing over text: see
// insertAtCursor). A control whose views do not exist yet (its file is still
// loading) gets the output once they do. The control closes the target before its
// views go; an insertion that is under way then finishes first, and every later
// one is refused.
//
// currentView answers the control's current view, or null while it has none; it
// and followInsertion (the window brings the cursor on screen) are called on the
// capture thread and must not wait for the user-interface thread.
class ViewCaptureTarget final : public CaptureTarget {
public:
    static constexpr int kViewPollMs = 10;

    explicit ViewCaptureTarget(std::function<View*()> currentView, std::function<void()> followInsertion = {});

    bool insertCaptured(std::string_view bytes) override;
    // Any thread; no view is touched once this returns.
    void close();

private:
    std::mutex mutex_;
    bool closed_ = false;
    const std::function<View*()> currentView_;
    const std::function<void()> followInsertion_;
};

}  // namespace zav
