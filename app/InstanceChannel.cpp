/*
 * Holds the pieces of the channel that both ends use: message parsing, finding and checking the
 * per-user socket directory, building the socket path, connecting, and reading the peer's
 * credentials. socketPath goes through socketDirectory, which tries the runtime directory before a
 * uid-named one under /tmp, and privateDirectory checks each. Both ends then use connectSocket and
 * peerUser on that path.
 */
#include "app/InstanceChannel.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zav::InstanceChannel {

std::size_t maximumMessageSize()
{
    return PATH_MAX - 1;  // PATH_MAX counts the terminator
}

std::optional<Request> parseMessage(std::string_view message)
{
    // The two fixed messages are matched before the path rules, since neither begins with '/'.
    if (message == kScratchMessage)
        return Request{Request::Kind::openScratch, {}};
    if (message == kRaiseMessage)
        return Request{Request::Kind::raise, {}};
    if (message.empty() || message.front() != '/' || message.size() > maximumMessageSize()
        || message.find('\0') != std::string_view::npos)
        return std::nullopt;
    return Request{Request::Kind::openFile, std::string(message)};
}

std::optional<std::string> privateDirectory(const std::string& directory)
{
    if (directory.empty())
        return std::nullopt;
    // EEXIST is accepted so that an existing directory goes on to the checks below instead of
    // failing here.
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    struct stat status {};
    // lstat, not stat, so a symbolic link in the directory's place fails S_ISDIR instead of being
    // followed; mode & 077 refuses any group or other bit, such as 0750.
    if (::lstat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()
        || (status.st_mode & 077) != 0)
        return std::nullopt;
    return directory.ends_with('/') ? directory : directory + '/';
}

std::optional<std::string> socketDirectory()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        if (auto directory = privateDirectory(runtime))
            return directory;
    }
    return privateDirectory("/tmp/zav-" + std::to_string(::geteuid()));
}

std::optional<std::string> socketPath()
{
    auto directory = socketDirectory();
    if (!directory)
        return std::nullopt;
    std::string path = *directory + std::string(kSocketName);
    // sun_path must also hold the terminating zero, so a path as long as the array is refused.
    if (path.size() >= sizeof(sockaddr_un::sun_path))
        return std::nullopt;
    return path;
}

platform::FileDescriptor connectSocket(const std::string& path)
{
    sockaddr_un address{};
    if (path.size() >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        return {};
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    platform::FileDescriptor socket(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!socket.valid())
        return {};
    int result;
    do
        result = ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    while (result != 0 && errno == EINTR);
    if (result != 0)
        return {};
    return socket;
}

std::optional<uid_t> peerUser(int socket)
{
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    // A returned length other than the structure's size means the credentials were not filled in
    // whole.
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof(credentials))
        return std::nullopt;
    return credentials.uid;
}

}  // namespace zav::InstanceChannel
