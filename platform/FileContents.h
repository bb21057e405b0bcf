#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zav::platform {

// The whole of a regular file; nothing when it cannot be opened or read, or when
// it is larger than maximumSize (the editor's own files are small, and a damaged or
// foreign file must not make it allocate without bound).
std::optional<std::string> readFileContents(const std::string& path, std::size_t maximumSize);

// Replaces the file at path by bytes so that it is never seen half-written (see
// AtomicFile; a symbolic link is followed). The file is private to the user (mode
// 0600). On any failure the old file stays as it was and the result is false.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace zav::platform
