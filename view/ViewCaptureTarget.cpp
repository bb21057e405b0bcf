#include "view/ViewCaptureTarget.h"

#include "view/View.h"

namespace zav {

ViewCaptureTarget::ViewCaptureTarget(View& view, std::function<void()> followInsertion)
    : view_(&view), followInsertion_(std::move(followInsertion))
{
}

bool ViewCaptureTarget::insertCaptured(std::string_view bytes)
{
    const std::lock_guard lock(mutex_);
    if (!view_)
        return false;
    // Straight into the view, not through a command string: the bytes need no
    // quoting, so a zero byte, a quote or a backslash cannot change what is inserted.
    view_->insertAtCursor(bytes);
    if (followInsertion_)
        followInsertion_();
    return true;
}

void ViewCaptureTarget::close()
{
    const std::lock_guard lock(mutex_);
    view_ = nullptr;
}

}  // namespace zav
