/*
 * Builds the docked edit control on the shared message buffer and, for the object's lifetime,
 * observes that buffer, turning each insertion into a queued jump to its end.
 */
#include "shell/DockedErrorCollector.h"

#include "buffer/TextBuffer.h"
#include "view/View.h"
#include "editwindow/EditControl.h"
#include "editwindow/ViewWindow.h"

#include <algorithm>
#include <string>

namespace zav {

namespace {

// The layout of the main window gives the control its real size.
constexpr int kInitialWidth = 200;
constexpr int kInitialHeight = 100;

}  // namespace

DockedErrorCollector::DockedErrorCollector(AWindow* parent)
    : control_(std::make_unique<EditControl>(parent, messageBuffer(), 0, 0, kInitialWidth, kInitialHeight))
{
    messageBuffer().addViewObserver(&follower_);
}

DockedErrorCollector::~DockedErrorCollector()
{
    messageBuffer().removeViewObserver(&follower_);
}

void DockedErrorCollector::showLatest()
{
    const View* view = control_->currentView();
    if (!view)
        return;
    ViewWindow& window = control_->viewWindow();
    window.scrollToLine(std::max<Position>(1, view->getLine() - window.windowLines() + 1));
}

void DockedErrorCollector::EndFollower::inserted(TextBuffer&, int, Position position, Position length, Position)
{
    // For 12 bytes inserted at 100 the command is "jumpToPosition( 112 );".
    control_.executeCommand("jumpToPosition( " + std::to_string(position + length) + " );");
}

}  // namespace zav
