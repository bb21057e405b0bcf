#pragma once

#include "platform/FileDescriptor.h"

#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace zav {

// The per-user channel through which a second start of the editor hands its file
// names to the one already running: a SOCK_SEQPACKET Unix-domain socket named
// "Zav2Server" in the user's runtime directory. Each message is one request:
//   a full path (begins with '/', at most PATH_MAX - 1 bytes, no zero byte)
//                    open that file
//   "***"            open a new scratch buffer
//   "!raise"         bring the active main window to the front
// Anything else is malformed and refused.
namespace InstanceChannel {

inline constexpr std::string_view kSocketName = "Zav2Server";
inline constexpr std::string_view kScratchMessage = "***";
inline constexpr std::string_view kRaiseMessage = "!raise";
// The longest message: a full path as long as the system allows.
std::size_t maximumMessageSize();

struct Request {
    enum class Kind { openFile, openScratch, raise };
    Kind kind;
    std::string name;  // the full path of openFile

    bool operator==(const Request&) const = default;
};

// The request a message carries; nothing for a malformed one.
std::optional<Request> parseMessage(std::string_view message);

// Makes sure directory exists as a directory of the effective user that nobody
// else may enter: a missing one is created with mode 0700; an existing one is
// accepted only when it is a real directory (no symbolic link) owned by the user
// without any permission for group or others. Returns the path with a trailing
// '/', or nothing when it is refused.
std::optional<std::string> privateDirectory(const std::string& directory);

// The directory that holds the socket: $XDG_RUNTIME_DIR when it is set to an
// absolute path that privateDirectory accepts, else /tmp/zav-<uid>/. Nothing when
// neither is usable.
std::optional<std::string> socketDirectory();

// The socket's full name; nothing when there is no usable directory or the name
// is too long for a socket address.
std::optional<std::string> socketPath();

// A new socket (close-on-exec) connected to the socket at path; not valid when
// nothing listens there (errno tells why).
platform::FileDescriptor connectSocket(const std::string& path);

// The effective user id of the process at the other end of a connected socket, as
// the kernel recorded it when the connection was made; nothing when unknown.
std::optional<uid_t> peerUser(int socket);

}  // namespace InstanceChannel

}  // namespace zav
