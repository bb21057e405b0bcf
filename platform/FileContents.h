#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zav::platform {

// The whole of a regular file; nothing when it cannot be opened or read, or when
// it is larger than maximumSize (the editor's own files are small, and a damaged or
// foreign file must not make it allocate without bound).
std::optional<std::string> readFileContents(const std::string& path, std::size_t maximumSize);

// What reading a source came to.
enum class ReadResult { Read, CannotOpen, TooLarge, TimedOut };

struct SourceContents {
    ReadResult result = ReadResult::CannotOpen;
    std::string bytes;  // all of them when the result is Read, else nothing
};

// The bytes of a file that may also be a pipe or a device, as a script given as
// `<(command)` is: at most maximumSize of them. Opening never waits (a fifo would
// wait for a writer), and a source that is not a regular file is given up when it
// has not ended within timeout (a fifo without a writer never delivers anything).
SourceContents readSourceContents(const std::string& path, std::size_t maximumSize,
                                  std::chrono::milliseconds timeout);

// Replaces the file at path by bytes so that it is never seen half-written (see
// AtomicFile; a symbolic link is followed). The file is private to the user (mode
// 0600). On any failure the old file stays as it was and the result is false.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace zav::platform
