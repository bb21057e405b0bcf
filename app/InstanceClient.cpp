/*
 * Passes the names to an editor already running for this user. It finds the socket path, connects,
 * and checks the peer's user. It then sends a raise message, one message per name and a closing
 * raise, stopping at the first send that fails.
 */
#include "app/InstanceClient.h"

#include "app/InstanceChannel.h"

#include <cerrno>

#include <sys/socket.h>
#include <unistd.h>

namespace zav {

namespace {

bool sendMessage(int socket, std::string_view message)
{
    ssize_t sent;
    do
        sent = ::send(socket, message.data(), message.size(), MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    // MSG_NOSIGNAL turns a peer that has closed into an error instead of SIGPIPE; only a send of
    // the whole message counts as success.
    return sent == static_cast<ssize_t>(message.size());
}

}  // namespace

HandOver handOverToRunningEditor(std::span<const std::string> names)
{
    const auto path = InstanceChannel::socketPath();
    if (!path)
        return HandOver::noEditor;
    const platform::FileDescriptor socket = InstanceChannel::connectSocket(*path);
    // Only an editor of this very user may receive the names.
    if (!socket.valid() || InstanceChannel::peerUser(socket.get()) != ::geteuid())
        return HandOver::noEditor;

    // Splits the milliseconds into seconds and microseconds: 10000 ms gives {10, 0}.
    const timeval timeout{kSendTimeoutMs / 1000, (kSendTimeoutMs % 1000) * 1000};
    ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    if (!sendMessage(socket.get(), InstanceChannel::kRaiseMessage))
        return HandOver::incomplete;
    for (const std::string& name : names) {
        if (!sendMessage(socket.get(), name))
            return HandOver::incomplete;
    }
    return sendMessage(socket.get(), InstanceChannel::kRaiseMessage) ? HandOver::done : HandOver::incomplete;
}

}  // namespace zav
