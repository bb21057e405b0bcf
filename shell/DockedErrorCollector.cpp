#include "shell/DockedErrorCollector.h"

#include "buffer/TextBuffer.h"
#include "view/CaptureTargetRegistration.h"
#include "view/AsciiView.h"
#include "view/HeadlessControl.h"

#include <string>

namespace zav {

namespace {

// The layout of the main window gives the control its real size.
constexpr int kInitialWidth = 200;
constexpr int kInitialHeight = 100;

}  // namespace

DockedErrorCollector::DockedErrorCollector(AWindow* parent)
    : EditControl(parent, messageBuffer(), 0, 0, kInitialWidth, kInitialHeight), controlId_(takeControlId())
{
    messageBuffer().addViewObserver(&follower_);
    captureTarget_ = std::make_unique<CaptureTargetRegistration>(controlId_, textView());
}

DockedErrorCollector::~DockedErrorCollector()
{
    captureTarget_.reset();
    messageBuffer().removeViewObserver(&follower_);
}

void DockedErrorCollector::EndFollower::inserted(TextBuffer&, int, Position position, Position length, Position)
{
    control_.executeCommand("jumpToPosition( " + std::to_string(position + length) + " );");
}

}  // namespace zav
