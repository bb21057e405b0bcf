#pragma once

#include "app/InstanceController.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zav {

class EditControl;
class MainWindow;
class Window;

// The one place where any thread asks for window work on the user-interface
// thread: opening files, closing controls and frames, giving the focus, destroying
// windows, making main windows. request() carries a numbered request there and
// waits for its answer; on that thread it runs at once.
class Controller : public InstanceController {
public:
    enum Request {
        kOpenInBackground = 1,  // datum: std::string name; answers the control id or -1
        kFocus = 2,             // datum: Window
        kCloseAsking = 3,       // datum: EditControl
        kDestroy = 4,           // datum: Window
        kOpen = 5,              // datum: std::string name
        kCloseWithoutAsking = 6,
        kNewMainWindow = 7,
        kCloseFrame = 8,         // datum: EditControl; asks for every modified tab
        kOpenFocused = 9,        // datum: std::string name
        kOpenInBackgroundFocused = 10,
    };

    // The name that asks for a new scratch buffer.
    static constexpr std::string_view kScratchRequest = "***";
    // Where and how big a main window made by request starts (its saved geometry
    // wins).
    static constexpr int kNewWindowX = 10;
    static constexpr int kNewWindowY = 10;
    static constexpr int kNewWindowWidth = 600;
    static constexpr int kNewWindowHeight = 500;

    // Any thread. Unknown kinds answer 0; requests about a control that is no
    // longer open do nothing.
    std::intptr_t request(int kind, void* datum);

    // The open operation (user-interface thread): "***" becomes a new scratch
    // name; the target is the given main window, else the active one (none: -1).
    // With reuse, a control already showing the name is taken instead of a new tab;
    // with focus its frame gets the keyboard focus. The control's tab is selected.
    // Answers the control's id, or -1.
    int open(MainWindow* target, std::string_view name, bool backgroundLoad, bool reuse, bool focus);

    // A new main window with the start-up size and a scratch buffer (user-interface
    // thread).
    MainWindow& newMainWindow(std::string_view title, int x, int y, int width, int height);

    // --- InstanceController (user-interface thread) --------------------------------------
    void openFile(const std::string& fullPath) override;
    void openScratch() override;
    void raiseMainWindow() override;

private:
    std::intptr_t run(int kind, void* datum);
    // Closes the control in its frame later, outside the request: the request may
    // come from the control's own command thread, which the close has to stop.
    void closeLater(EditControl* control, bool ask, bool wholeFrame);
};

// The process's controller.
Controller& controller();

}  // namespace zav
