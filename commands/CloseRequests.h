#pragma once

#include <functional>

namespace zav {

class ZCommandExecutor;

// A control (an edit control, known to this layer as its command executor) that a
// command asked to close, alone or with its frame window.
struct CloseRequest {
    ZCommandExecutor* control = nullptr;
    bool withFrameWindow = false;

    // The kind of user request that carries it to the window thread.
    int requestKind() const { return withFrameWindow ? 8 : 3; }
};

// The pending close requests: commands that close windows (closeActiveWindow,
// closeFrameWindow) only note them here, since the command is still running on its
// control; after each command run through a command queue's shell executor they are
// delivered, each as a synchronous request to the user-interface thread, where the
// installed closer does the closing.
//
// Threads: a global mutex guards the list and is held only while one request is
// pushed or taken, never while one is delivered.
void pushCloseRequest(const CloseRequest& request);

// Takes every pending request from the front (the newest first) and delivers it.
void deliverCloseRequests();

// The window layer's closer, run on the user-interface thread; without one,
// delivered requests are dropped.
void setCloseRequestHandler(std::function<void(const CloseRequest&)> closer);

}  // namespace zav
