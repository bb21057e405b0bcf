/*
 * Keeps one process-wide map from control identifier to capture target under a mutex;
 * registrations add and remove entries, and any thread may look one up. A later registration under
 * the same identifier replaces the earlier one's entry.
 */
#include "view/CaptureTargetRegistration.h"

#include "view/ViewCaptureTarget.h"

#include <map>
#include <mutex>

namespace zav {

namespace {

struct Targets {
    std::mutex mutex;
    std::map<int, std::shared_ptr<ViewCaptureTarget>> byControl;
};

Targets& targets()
{
    static Targets instance;
    return instance;
}

}  // namespace

CaptureTargetRegistration::CaptureTargetRegistration(int controlId, std::function<View*()> currentView,
                                                     std::function<void()> followInsertion)
    : controlId_(controlId),
      target_(std::make_shared<ViewCaptureTarget>(std::move(currentView), std::move(followInsertion)))
{
    Targets& all = targets();
    const std::lock_guard lock(all.mutex);
    all.byControl[controlId_] = target_;
}

CaptureTargetRegistration::~CaptureTargetRegistration()
{
    {
        Targets& all = targets();
        const std::lock_guard lock(all.mutex);
        // Erases only its own target, so ending an older registration leaves a newer one under the
        // same identifier in place; the close happens after the lock is released.
        if (const auto found = all.byControl.find(controlId_); found != all.byControl.end() && found->second == target_)
            all.byControl.erase(found);
    }
    target_->close();
}

std::shared_ptr<CaptureTarget> findCaptureTarget(int controlId)
{
    Targets& all = targets();
    const std::lock_guard lock(all.mutex);
    const auto found = all.byControl.find(controlId);
    return found == all.byControl.end() ? nullptr : found->second;
}

}  // namespace zav
