#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zav {

// The whole of a file; nothing when it cannot be opened or read, or when it is
// larger than maximumSize (the editor's own files are small, and a damaged or
// foreign file must not make it allocate without bound).
std::optional<std::string> readFileContents(const std::string& path, std::size_t maximumSize);

// Replaces the file at path by bytes so that it is never seen half-written: the
// bytes go to a new temporary file (mode 0600) in the same directory, are flushed
// to the disk, and the temporary file is renamed over path; then the directory is
// flushed too. On any failure the temporary file is removed, the old file stays as
// it was, and the result is false.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace zav
