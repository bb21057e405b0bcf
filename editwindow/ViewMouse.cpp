#include "editwindow/ViewMouse.h"

#include "base/KeyCodes.h"
#include "buffer/TextBuffer.h"
#include "script/ZCommandExecutor.h"
#include "state/EditorSettings.h"
#include "toolkit/Events.h"
#include "view/View.h"
#include "view/ViewWindowHolder.h"
#include "editwindow/ViewWindow.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace zav {

namespace {

// Holds a read slot taken without waiting longer than a try allows.
class TriedReadSlot {
public:
    TriedReadSlot(TextBuffer& buffer, int timeoutMs) : buffer_(buffer), slot_(buffer.readRequest(nullptr, timeoutMs))
    {
    }
    ~TriedReadSlot()
    {
        if (slot_ >= 0)
            buffer_.readRelease(slot_);
    }
    TriedReadSlot(const TriedReadSlot&) = delete;
    TriedReadSlot& operator=(const TriedReadSlot&) = delete;

    bool held() const { return slot_ >= 0; }

private:
    TextBuffer& buffer_;
    const int slot_;
};

}  // namespace

ViewMouse::ViewMouse(ViewWindow& window, ViewWindowHolder& holder, const ZCommandExecutor& executor, int reference,
                     Hooks hooks)
    : window_(window), holder_(holder), executor_(executor), reference_(reference), hooks_(std::move(hooks))
{
}

EventResult ViewMouse::mouseEvent(const MouseEvent& event)
{
    using namespace MouseEventType;
    if (event.type == kWheel) {
        // Positive amounts turn the wheel away from the user: towards the start.
        if (event.position.y > 0)
            window_.scrollUp(event.position.y);
        else if (event.position.y < 0)
            window_.scrollDown(-event.position.y);
        return EventResult::consumed;
    }
    if (event.type == kMove && hooks_.pointerMoved)
        hooks_.pointerMoved(event.position);
    if (event.type == kDown || event.type == kTripleClick)
        dragButton_ = event.button;
    const bool dragMove = event.type == kMove && dragButton_ == MouseButton::kLeft;
    const bool rightUp = event.type == kUp && event.button == MouseButton::kRight;
    if (event.type == kUp)
        dragButton_ = 0;

    const bool leftPress = event.button == MouseButton::kLeft && event.type == kDown;
    const bool hook = event.type == kDoubleClick || event.type == kTripleClick;
    if (!leftPress && !dragMove && !rightUp && !hook)
        return EventResult::notConsumed;
    if (event.type != kMove)
        window_.setFocus();
    View* view = holder_.currentView();
    if (!view)
        return EventResult::consumed;
    if (hook) {
        // Only queued, so also while a command runs: the third click of a triple
        // click comes while the double click's script may still run.
        if (event.button == MouseButton::kLeft)
            holder_.executeCommand(event.type == kDoubleClick ? "mouseDoubleClick();" : "mouseTripleClick();");
        return EventResult::consumed;
    }
    if (executor_.isExecuting())
        return EventResult::consumed;
    const TriedReadSlot access(view->getBuffer(), kReadTryMs);
    if (!access.held())
        return EventResult::consumed;
    if (rightUp)
        rightRelease(*view, event);
    else
        leftButton(*view, event, dragMove);
    return EventResult::consumed;
}

Position ViewMouse::lineAt(View& view, int y, bool clamp) const
{
    // Rows run down from the top edge; y counts up from the bottom edge.
    const int fromTop = window_.height() - 1 - y;
    const int height = std::max(1, window_.lineHeight());
    const int row = fromTop >= 0 ? fromTop / height : -((-fromTop + height - 1) / height);
    const Position count = std::max<Position>(1, view.lineCount());
    const Position line = window_.windowStartLine() + row;
    if (line > count && !clamp)
        return 0;
    return std::clamp<Position>(line, 1, count);
}

void ViewMouse::moveTo(View& view, Position line, int x) const
{
    view.jumpToLine(line);
    view.placeAtX(std::max(0, x) + window_.horizontalOffset());
}

void ViewMouse::leftButton(View& view, const MouseEvent& event, bool dragMove)
{
    const Position line = lineAt(view, event.position.y, dragMove);
    if (line == 0)
        return;  // below the text
    const bool extend = dragMove || (event.modifiers & Modifier::kShift) != 0;
    // A plain press collapses the block where the cursor lands; a drag or a
    // Shift-click spans it from its anchor to the new place.
    if (extend)
        view.beginMark();
    else
        view.markAtCursor();
    moveTo(view, line, event.position.x);
    if (extend)
        view.modifierState(event.modifiers);
    else
        view.beginMark();
    view.endMark();
    if (hooks_.cursorMoved)
        hooks_.cursorMoved();
}

void ViewMouse::rightRelease(View& view, const MouseEvent& event)
{
    const Position line = lineAt(view, event.position.y, false);
    if (line == 0)
        return;
    view.pushPos(false);
    moveTo(view, line, event.position.x);
    const Position cursor = view.getPosition();
    const bool inBlock =
        view.hasValidBlockMark() && cursor >= view.getBlockStart() && cursor < view.getBlockEnd();
    if (inBlock && settings().persistentblocks.load() == 0)
        view.popPos(true);  // the block and the cursor stay for the menu's commands
    if (hooks_.cursorMoved)
        hooks_.cursorMoved();
    char command[96];
    std::snprintf(command, sizeof command, "buildPopupMenu( %d, %d, %d, %d );", reference_,
                  static_cast<int>(view.getPosition()), event.position.x, event.position.y);
    holder_.executeCommand(command);
}

}  // namespace zav
