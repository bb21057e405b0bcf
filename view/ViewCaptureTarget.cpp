#include "view/ViewCaptureTarget.h"

#include "view/View.h"

#include <chrono>
#include <thread>

namespace zav {

ViewCaptureTarget::ViewCaptureTarget(std::function<View*()> currentView, std::function<void()> followInsertion)
    : currentView_(std::move(currentView)), followInsertion_(std::move(followInsertion))
{
}

bool ViewCaptureTarget::insertCaptured(std::string_view bytes)
{
    for (;;) {
        {
            const std::lock_guard lock(mutex_);
            if (closed_)
                return false;
            if (View* view = currentView_()) {
                // Straight into the view, not through a command string: the bytes
                // need no quoting, so a zero byte, a quote or a backslash cannot
                // change what is inserted.
                view->insertAtCursor(bytes);
                if (followInsertion_)
                    followInsertion_();
                return true;
            }
        }
        // Not under the lock, so that closing never waits for the load.
        std::this_thread::sleep_for(std::chrono::milliseconds(kViewPollMs));
    }
}

void ViewCaptureTarget::close()
{
    const std::lock_guard lock(mutex_);
    closed_ = true;
}

}  // namespace zav
