/*
 * Carries window requests from any thread to the user-interface thread and runs them there:
 * request sends a numbered kind with its datum and blocks for run's answer, run reads the datum by
 * kind and dispatches to open, closeLater, destroyLater or newMainWindow, and open finds or
 * creates the control that shows a name. Closing is posted as a further request, so it runs only
 * after the request that asked for it has returned.
 */
#include "shell/Controller.h"

#include "base/UserInterface.h"
#include "buffer/BufferRegistry.h"
#include "platform/Paths.h"
#include "shell/ControlRegistry.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowList.h"
#include "shell/WindowPlacement.h"
#include "state/EditorSettings.h"
#include "editwindow/EditControl.h"

namespace zav {

std::intptr_t Controller::request(int kind, void* datum)
{
    std::intptr_t answer = 0;
    // The answer is written by reference inside the request and read only after sendRequest has
    // returned.
    userInterface().sendRequest([&] { answer = run(kind, datum); });
    return answer;
}

std::intptr_t Controller::run(int kind, void* datum)
{
    // The datum is read as a string only in the open cases, where it points to the name.
    const auto name = [datum] { return *static_cast<const std::string*>(datum); };
    // Whether an open file is shown instead of opened again is the user's setting.
    const bool reuse = settings().reuseExistingBuffer.load() != 0;
    switch (kind) {
    case kOpenInBackground: return open(nullptr, name(), true, reuse, false);
    case kOpen: return open(nullptr, name(), false, reuse, false);
    case kOpenFocused: return open(nullptr, name(), false, reuse, true);
    case kOpenInBackgroundFocused: return open(nullptr, name(), true, reuse, true);
    case kFocus:
        static_cast<Window*>(datum)->setFocus();
        return 0;
    case kCloseAsking: closeLater(static_cast<EditControl*>(datum), true, false); return 0;
    case kCloseWithoutAsking: closeLater(static_cast<EditControl*>(datum), false, false); return 0;
    case kCloseFrame: closeLater(static_cast<EditControl*>(datum), true, true); return 0;
    case kDestroy:
        destroyLater(*static_cast<Window*>(datum));
        return 0;
    case kNewMainWindow:
        newMainWindow("Zav", kNewWindowX,
                      belowScreenTop(kNewWindowY, kNewWindowHeight, userInterface().screenSize()), kNewWindowWidth,
                      kNewWindowHeight);
        return 0;
    default: return 0;
    }
}

void Controller::closeLater(EditControl* control, bool ask, bool wholeFrame)
{
    userInterface().postRequest([control, ask, wholeFrame] {
        // The control is looked up again when the close runs: a control closed meanwhile, or one
        // whose frame is no longer a main window, is left alone.
        const auto entry = controlRegistry().find(*control);
        if (!entry || !mainWindows().contains(entry->frame))
            return;
        if (wholeFrame)
            entry->frame->closeAll();
        else
            entry->frame->closeControl(*control, ask);
    });
}

int Controller::open(MainWindow* target, std::string_view name, bool backgroundLoad, bool reuse, bool focus)
{
    const std::string opened = name == kScratchRequest ? nextScratchName() : std::string(name);
    MainWindow* window = target ? target : mainWindows().active();
    if (!window)
        return -1;
    // A reused entry counts only while its frame is still a live main window; otherwise the name
    // opens in a new tab of the chosen window.
    std::optional<ControlEntry> entry = reuse ? controlRegistry().findByName(opened) : std::nullopt;
    if (!entry || !mainWindows().contains(entry->frame)) {
        EditControl& control = window->openInNewTab(opened, backgroundLoad, true);
        entry = controlRegistry().find(control);
    }
    // -1 when the new control is not found in the registry.
    if (!entry)
        return -1;
    if (focus) {
        entry->frame->bringToTop();
        entry->frame->setFocus();
    }
    entry->frame->showControl(*entry->control);
    return entry->id;
}

MainWindow& Controller::newMainWindow(std::string_view title, int x, int y, int width, int height)
{
    auto* window = new MainWindow(title, x, y, width, height);  // destroys itself
    // The new window starts with a scratch buffer, loaded in the background and never reused.
    open(window, kScratchRequest, true, false, false);
    return *window;
}

void Controller::openFile(const std::string& fullPath)
{
    open(nullptr, fullPath, true, settings().reuseExistingBuffer.load() != 0, false);
}

void Controller::openScratch() { open(nullptr, kScratchRequest, true, false, false); }

void Controller::raiseMainWindow()
{
    if (MainWindow* window = mainWindows().active()) {
        window->show(true, true);
        window->bringToTop();
    }
}

Controller& controller()
{
    static Controller instance;
    return instance;
}

}  // namespace zav
