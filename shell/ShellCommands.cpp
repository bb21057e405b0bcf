/*
 * Registers the script commands that manage main windows and their tabs: making and closing frames
 * and controls, switching, id and name lookups, loading files, menus, preferences and turning
 * tabs. Work that touches windows runs on the user-interface thread through onWindowThread or
 * sendRequest. Closes are queued with pushCloseRequest. The handler set last turns a queued close
 * into a controller request only while the control is still registered. Controls are found in
 * controlRegistry by id, name or position.
 */
#include "shell/ShellCommands.h"

#include "base/UserInterface.h"
#include "commands/CloseRequests.h"
#include "commands/CommandCall.h"
#include "commands/CommonCommandRegistry.h"
#include "commands/ShellExecutor.h"
#include "script/Evaluator.h"
#include "shell/Controller.h"
#include "shell/ControlRegistry.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowList.h"
#include "editwindow/EditControl.h"

#include <functional>

namespace zav {

namespace {

NodePtr integer(std::int32_t value) { return ScriptNode::makeInteger(value, true); }

NodePtr string(std::string text) { return ScriptNode::makeString(std::move(text), true); }

// Runs the work on the user-interface thread and answers its result.
template <typename Result>
Result onWindowThread(const std::function<Result()>& work)
{
    // The answer is value-initialised, so it stays zero, null or empty when the work never assigns
    // it. The lambda captures result and work by reference, so it must have run before this
    // function returns.
    Result result{};
    userInterface().sendRequest([&] { result = work(); });
    return result;
}

// Brings the control's frame forward and selects its tab; false when it is gone.
bool switchTo(const std::optional<ControlEntry>& entry)
{
    // An entry whose frame is no longer in the main-window list counts as gone and answers false.
    if (!entry || !mainWindows().contains(entry->frame))
        return false;
    entry->frame->bringToTop();
    entry->frame->setFocus();
    entry->frame->showControl(*entry->control);
    return true;
}

// Queues a close of the active main window's current control.
void closeActive(bool withFrameWindow)
{
    // The control is read on the window thread, but the close is queued from the calling thread.
    EditControl* control = onWindowThread<EditControl*>([] {
        MainWindow* window = mainWindows().active();
        return window ? window->currentControl() : nullptr;
    });
    // When there is no active window or it has no current control, nothing is queued.
    if (control)
        pushCloseRequest(CloseRequest{control, withFrameWindow});
}

// Sends a user request to the active main window.
std::intptr_t requestActive(int kind, void* datum)
{
    return onWindowThread<std::intptr_t>([&]() -> std::intptr_t {
        MainWindow* window = mainWindows().active();
        // With no active window the answer is 0.
        return window ? sendUserRequest(*window, kind, datum) : 0;
    });
}

NodePtr createFrameWindow(CommandCall&)
{
    controller().request(Controller::kNewMainWindow, nullptr);
    return nullptr;
}

NodePtr closeFrameWindow(CommandCall&)
{
    closeActive(true);
    return nullptr;
}

NodePtr closeActiveWindow(CommandCall&)
{
    closeActive(false);
    return nullptr;
}

NodePtr closeControl(CommandCall& call)
{
    // When the id argument cannot be had, nothing happens and the script gets null.
    const auto id = call.integer("id");
    if (!id)
        return nullptr;
    // An unknown id queues nothing.
    if (const auto entry = controlRegistry().find(*id))
        pushCloseRequest(CloseRequest{entry->control, false});
    return nullptr;
}

NodePtr switchToControl(CommandCall& call)
{
    const auto id = call.integer("id");
    if (!id)
        return nullptr;
    // Answers 1 when the control was found in a listed frame and brought forward, else 0.
    return integer(onWindowThread<bool>([&] { return switchTo(controlRegistry().find(*id)); }) ? 1 : 0);
}

NodePtr switchToFile(CommandCall& call)
{
    const std::string* name = call.string("filename");
    if (!name)
        return nullptr;
    return integer(onWindowThread<bool>([&] { return switchTo(controlRegistry().findByName(*name)); }) ? 1 : 0);
}

NodePtr getFileId(CommandCall& call)
{
    const std::string* name = call.string("filename");
    if (!name)
        return nullptr;
    const auto entry = controlRegistry().findByName(*name);
    // -1 marks a name with no open control. This lookup runs on the calling thread, unlike the one
    // in switchToFile.
    return integer(entry ? entry->id : -1);
}

NodePtr loadFile(CommandCall& call)
{
    const std::string* name = call.string("filename");
    // Each argument is read only after the one before it was, so any missing one returns null
    // without a request.
    const auto background = name ? call.integer("backgroundLoad") : std::nullopt;
    const auto useExisting = background ? call.integer("useExisting") : std::nullopt;
    if (!useExisting)
        return nullptr;
    // useExisting chooses whether the frame takes the focus.
    const int kind = *background != 0 ? (*useExisting != 0 ? Controller::kOpenInBackgroundFocused
                                                            : Controller::kOpenInBackground)
                                      : (*useExisting != 0 ? Controller::kOpenFocused : Controller::kOpen);
    // For example, backgroundLoad 1 with useExisting 0 chooses kOpenInBackground, and both at 0
    // choose kOpen. The controller gets a pointer to this local copy, and its answer becomes the
    // integer result.
    std::string opened = *name;
    return integer(static_cast<std::int32_t>(controller().request(kind, &opened)));
}

NodePtr getWindowCount(CommandCall&) { return integer(static_cast<std::int32_t>(controlRegistry().size())); }

NodePtr getWindowId(CommandCall& call)
{
    const auto position = call.integer("pos");
    if (!position)
        return nullptr;
    // Negative positions are refused before the cast, so -1 gives -1 instead of a wrapped index.
    const auto entry = *position < 0 ? std::nullopt : controlRegistry().at(static_cast<std::size_t>(*position));
    return integer(entry ? entry->id : -1);
}

NodePtr getWindowFilename(CommandCall& call)
{
    const auto position = call.integer("pos");
    if (!position)
        return nullptr;
    return string(onWindowThread<std::string>([&] {
        // The entry and its buffer name are read on the window thread here; an empty string means
        // no control at that position.
        const auto entry = *position < 0 ? std::nullopt : controlRegistry().at(static_cast<std::size_t>(*position));
        return entry ? bufferNameOf(*entry->control) : std::string();
    }));
}

NodePtr focusCommandBar(CommandCall&)
{
    userInterface().sendRequest([] {
        // With no active window nothing happens.
        if (MainWindow* window = mainWindows().active())
            window->focusCommandBar();
    });
    return nullptr;
}

NodePtr switchExecutingControl(CommandCall& call)
{
    const auto id = call.integer("id");
    if (!id)
        return nullptr;
    // Points the running evaluator's executor at that control; an unknown id leaves the target as
    // it was.
    if (const auto entry = controlRegistry().find(*id))
        call.evaluator().executor().switchTarget(*entry->control);
    return nullptr;
}

NodePtr updateMainMenu(CommandCall&)
{
    requestActive(MainWindow::kRebuildMenuBar, nullptr);
    return nullptr;
}

NodePtr prefsDialog(CommandCall&)
{
    requestActive(MainWindow::kPreferences, nullptr);
    return nullptr;
}

// The control a command runs on: the target of the queue's shell executor.
EditControl* callingControl(CommandCall& call)
{
    // Behind a ShellExecutor the control is its current target; otherwise it is the executor
    // itself, and either gives null when it is not an EditControl.
    ZCommandExecutor* executor = &call.evaluator().executor();
    if (auto* shell = dynamic_cast<ShellExecutor*>(executor))
        executor = &shell->currentTarget();
    return dynamic_cast<EditControl*>(executor);
}

// Turns the tabs of the frame that holds the calling control.
void turnTab(CommandCall& call, bool forward)
{
    EditControl* control = callingControl(call);
    if (!control)
        return;
    userInterface().sendRequest([control, forward] {
        // The control is found again on the window thread, and its frame must still be listed
        // before a tab is turned.
        const auto entry = controlRegistry().find(*control);
        if (!entry || !mainWindows().contains(entry->frame))
            return;
        if (forward)
            entry->frame->nextTab();
        else
            entry->frame->prevTab();
    });
}

NodePtr nextTab(CommandCall& call)
{
    turnTab(call, true);
    return nullptr;
}

NodePtr prevTab(CommandCall& call)
{
    turnTab(call, false);
    return nullptr;
}

}  // namespace

void registerShellCommands()
{
    registerCommonCommand("createFrameWindow", createFrameWindow);
    registerCommonCommand("closeFrameWindow", closeFrameWindow);
    registerCommonCommand("closeActiveWindow", closeActiveWindow);
    registerCommonCommand("closeControl", closeControl);
    registerCommonCommand("switchToControl", switchToControl);
    registerCommonCommand("switchToFile", switchToFile);
    registerCommonCommand("getFileId", getFileId);
    registerCommonCommand("loadFile", loadFile);
    registerCommonCommand("getWindowCount", getWindowCount);
    registerCommonCommand("getWindowId", getWindowId);
    registerCommonCommand("getWindowFilename", getWindowFilename);
    registerCommonCommand("focusCommandBar", focusCommandBar);
    registerCommonCommand("switchExecutingControl", switchExecutingControl);
    registerCommonCommand("updateMainMenu", updateMainMenu);
    registerCommonCommand("prefsDialog", prefsDialog);
    registerCommonCommand("nextTab", nextTab);
    registerCommonCommand("prevTab", prevTab);

    // The control may have closed since the request was noted: it is looked for
    // by identity only.
    setCloseRequestHandler([](const CloseRequest& request) {
        for (const ControlEntry& entry : controlRegistry().entries()) {
            // The pointers are compared without dereferencing, since the queued control may
            // already be gone; only the first match is passed on.
            if (static_cast<ZCommandExecutor*>(entry.control) == request.control) {
                controller().request(request.requestKind(), entry.control);
                return;
            }
        }
    });
}

}  // namespace zav
