#pragma once

#include <functional>
#include <memory>
#include <string>

#include <sys/types.h>
#include <unistd.h>

namespace zav {

class InstanceController;

// The running editor's end of the single-instance channel (see InstanceChannel.h):
// a listening socket and a thread that serves its connections. Connections are
// served one at a time and their messages in order, each as a synchronous request
// to the user-interface thread, so the names a second start sends are opened in
// the order it sent them, and starts that arrive together wait in the listening
// queue instead of being turned away.
//
// A connection from another user than the served one is closed unread; a
// malformed message is dropped and the connection goes on with the next one; a
// connection that stays silent for kIdleTimeoutMs is closed.
//
// The serving thread ends once the object is destroyed; it is not waited for. The
// controller is no longer called once the destructor has returned. The destructor
// may run on any thread while the user-interface thread still runs requests (it
// sends one to take the controller away between two of the server's); it then
// removes the socket file when that is still this server's.
class InstanceServer {
public:
    static constexpr int kIdleTimeoutMs = 10'000;

    // Binds the channel's socket and starts serving; nothing when another editor
    // already serves it, or the channel cannot be made. A socket file left by an
    // editor that ended without removing it is replaced; any other file in the
    // socket's place is left alone (and nothing is served).
    //
    // awaitReady, when given, runs on the serving thread before each request and
    // returns once the editor may take one: not while the check of files changed on
    // disk asks its questions, since the request would run inside its dialogs. It is
    // kept by the serving thread, which may outlive the server: it must refer only
    // to what lives as long as the process.
    static std::unique_ptr<InstanceServer> start(InstanceController& controller, uid_t servedUser = ::geteuid(),
                                                 std::function<void()> awaitReady = {});

    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;
    ~InstanceServer();

    const std::string& socketPath() const { return path_; }

private:
    struct State;
    class ServingThread;

    InstanceServer(std::shared_ptr<State> state, std::string path);

    std::shared_ptr<State> state_;  // shared with the serving thread
    const std::string path_;
    dev_t device_ = 0;  // the socket file's identity, so that only our own is removed
    ino_t inode_ = 0;
};

}  // namespace zav
