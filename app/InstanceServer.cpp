#include "app/InstanceServer.h"

#include "app/InstanceChannel.h"
#include "app/InstanceController.h"
#include "base/Thread.h"
#include "base/UserInterface.h"
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace zav {

using platform::FileDescriptor;

struct InstanceServer::State {
    // Null once the server is destroyed. Read and cleared only inside requests on
    // the user-interface thread, which run one at a time.
    InstanceController* controller = nullptr;
    uid_t servedUser = 0;
    std::function<void()> awaitReady;
    FileDescriptor listening;
    FileDescriptor stop;  // an eventfd that becomes readable when the server goes
};

namespace {

// Holds the lock that serialises editors setting up or removing the socket, so
// that two editors starting together cannot both replace a stale socket file.
FileDescriptor lockChannel(const std::string& socketPath)
{
    FileDescriptor lock(::open((socketPath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock.valid())
        return {};
    int result;
    do
        result = ::flock(lock.get(), LOCK_EX);
    while (result != 0 && errno == EINTR);
    return result == 0 ? std::move(lock) : FileDescriptor();
}

}  // namespace

class InstanceServer::ServingThread : public Thread {
public:
    explicit ServingThread(std::shared_ptr<State> state) : state_(std::move(state)) { setDeleteWhenDone(true); }

protected:
    void run() override
    {
        while (waitReadable(*state_, state_->listening.get(), -1)) {
            const FileDescriptor connection(::accept4(state_->listening.get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (!connection.valid()) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                return;
            }
            if (InstanceChannel::peerUser(connection.get()) != state_->servedUser)
                continue;  // another user's connection: closed unread
            serveConnection(state_, connection.get());
        }
    }

private:
    // Waits until descriptor can be read (or has failed) or the server stops; false on
    // stop, time-out or an error of the wait itself.
    static bool waitReadable(const State& state, int descriptor, int timeoutMs)
    {
        pollfd watched[2] = {{descriptor, POLLIN, 0}, {state.stop.get(), POLLIN, 0}};
        for (;;) {
            const int ready = ::poll(watched, 2, timeoutMs);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0 || watched[1].revents != 0)
                return false;
            return watched[0].revents != 0;
        }
    }

    static void handle(const std::shared_ptr<State>& state, const std::string& message)
    {
        const auto request = InstanceChannel::parseMessage(message);
        if (!request)
            return;
        if (state->awaitReady)
            state->awaitReady();
        userInterface().sendRequest([&] {
            InstanceController* controller = state->controller;
            if (!controller)
                return;
            switch (request->kind) {
            case InstanceChannel::Request::Kind::openFile:
                controller->openFile(request->name);
                break;
            case InstanceChannel::Request::Kind::openScratch:
                controller->openScratch();
                break;
            case InstanceChannel::Request::Kind::raise:
                controller->raiseMainWindow();
                break;
            }
        });
    }

    // Serves the messages of one connection until the client closes it, falls silent
    // or the server stops.
    static void serveConnection(const std::shared_ptr<State>& state, int connection)
    {
        // One byte more than the longest valid message, so that a message only just
        // too long arrives whole and is refused as malformed.
        std::vector<char> buffer(InstanceChannel::maximumMessageSize() + 1);
        while (waitReadable(*state, connection, InstanceServer::kIdleTimeoutMs)) {
            iovec piece{buffer.data(), buffer.size()};
            msghdr header{};
            header.msg_iov = &piece;
            header.msg_iovlen = 1;
            const ssize_t received = ::recvmsg(connection, &header, MSG_CMSG_CLOEXEC);
            if (received < 0 && errno == EINTR)
                continue;
            if (received <= 0)
                return;
            if ((header.msg_flags & MSG_TRUNC) != 0)
                continue;  // longer than any full path: refused
            handle(state, std::string(buffer.data(), static_cast<std::size_t>(received)));
        }
    }

    std::shared_ptr<State> state_;
};

std::unique_ptr<InstanceServer> InstanceServer::start(InstanceController& controller, uid_t servedUser,
                                                     std::function<void()> awaitReady)
{
    const auto path = InstanceChannel::socketPath();
    if (!path)
        return nullptr;
    const FileDescriptor lock = lockChannel(*path);
    if (!lock.valid() || InstanceChannel::connectSocket(*path).valid())
        return nullptr;
    // A socket file that refuses the connection was left by an editor that ended
    // without removing it; any other failure leaves the place alone.
    struct stat status {};
    if (errno == ECONNREFUSED) {
        if (::lstat(path->c_str(), &status) != 0 || !S_ISSOCK(status.st_mode) || ::unlink(path->c_str()) != 0)
            return nullptr;
    } else if (errno != ENOENT) {
        return nullptr;
    }

    auto state = std::make_shared<State>();
    state->controller = &controller;
    state->servedUser = servedUser;
    state->awaitReady = std::move(awaitReady);
    state->listening.reset(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    state->stop.reset(::eventfd(0, EFD_CLOEXEC));
    if (!state->listening.valid() || !state->stop.valid())
        return nullptr;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path->data(), path->size());
    if (::bind(state->listening.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return nullptr;
    // From here on the destructor removes the socket file again.
    std::unique_ptr<InstanceServer> server(new InstanceServer(state, *path));
    if (::lstat(path->c_str(), &status) != 0)
        return nullptr;
    server->device_ = status.st_dev;
    server->inode_ = status.st_ino;
    if (::listen(state->listening.get(), SOMAXCONN) != 0)
        return nullptr;

    auto thread = std::make_unique<ServingThread>(state);
    if (!thread->start())
        return nullptr;
    thread.release();  // it deletes itself when it ends
    return server;
}

InstanceServer::InstanceServer(std::shared_ptr<State> state, std::string path)
    : state_(std::move(state)), path_(std::move(path))
{
}

InstanceServer::~InstanceServer()
{
    // Cleared inside a request, so that it cannot happen while a request of the
    // serving thread is using the controller.
    userInterface().sendRequest([this] { state_->controller = nullptr; });
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(state_->stop.get(), &one, sizeof(one));

    const FileDescriptor lock = lockChannel(path_);
    struct stat status {};
    if (inode_ != 0 && ::lstat(path_.c_str(), &status) == 0 && status.st_dev == device_ && status.st_ino == inode_)
        ::unlink(path_.c_str());
}

}  // namespace zav
