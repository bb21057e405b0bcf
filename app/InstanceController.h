#pragma once

#include <string>

namespace zav {

// What the single-instance server asks of the running editor when another start
// hands its names over. The main window implements it; the server calls it on the
// user-interface thread, one request at a time, in the order the requests arrived.
class InstanceController {
public:
    InstanceController() = default;
    InstanceController(const InstanceController&) = delete;
    InstanceController& operator=(const InstanceController&) = delete;
    virtual ~InstanceController() = default;

    // Opens the file (a full path) in the active main window with background
    // loading, or shows it when it is open already, without moving the focus.
    virtual void openFile(const std::string& fullPath) = 0;
    // Opens a new scratch buffer in the active main window.
    virtual void openScratch() = 0;
    // Brings the active main window to the front.
    virtual void raiseMainWindow() = 0;
};

}  // namespace zav
