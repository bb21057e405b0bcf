#pragma once

#include "tools/CaptureTarget.h"

#include <functional>
#include <mutex>

namespace zav {

class View;

// Captured output inserted into a view at its cursor, the cursor ending behind the
// new bytes (never replacing the block or writing over text: see insertAtCursor).
// The control that owns the view closes the target before the view goes; an
// insertion that is under way then finishes first, and every later one is refused.
//
// followInsertion runs after each insertion (the window brings the cursor on
// screen); it must not wait for the user-interface thread.
class ViewCaptureTarget final : public CaptureTarget {
public:
    explicit ViewCaptureTarget(View& view, std::function<void()> followInsertion = {});

    bool insertCaptured(std::string_view bytes) override;
    // Any thread; the view is not touched once this returns.
    void close();

private:
    std::mutex mutex_;
    View* view_;  // null once closed
    const std::function<void()> followInsertion_;
};

}  // namespace zav
