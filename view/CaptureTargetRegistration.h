#pragma once

#include <functional>
#include <memory>

namespace zav {

class CaptureTarget;
class View;
class ViewCaptureTarget;

// Makes a control a target for captured output under its identifier for as long as
// the registration lives (see ViewCaptureTarget): launchProcess finds it there.
// The registration must go before the control's views; going, it closes the
// target, so that output still arriving for it is refused (and the user told)
// instead of touching a view that no longer exists.
class CaptureTargetRegistration {
public:
    CaptureTargetRegistration(int controlId, std::function<View*()> currentView,
                              std::function<void()> followInsertion = {});
    ~CaptureTargetRegistration();
    CaptureTargetRegistration(const CaptureTargetRegistration&) = delete;
    CaptureTargetRegistration& operator=(const CaptureTargetRegistration&) = delete;

private:
    const int controlId_;
    const std::shared_ptr<ViewCaptureTarget> target_;
};

// The target registered under a control identifier, or null. Any thread.
std::shared_ptr<CaptureTarget> findCaptureTarget(int controlId);

}  // namespace zav
