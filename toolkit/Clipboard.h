#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zav::Clipboard {

// The private entry that carries text with zero bytes, which the plain-text entry
// would cut off: "ZAV", the length as a 32-bit little-endian integer, the bytes.
inline constexpr const char* kBytesMimeType = "application/x-zav-bytes";

std::string encodeBytesEntry(std::string_view bytes);
// The bytes of a private entry; nothing when it is not one (or is cut short).
std::optional<std::string> decodeBytesEntry(std::string_view entry);

// Puts bytes in the editor's encoding on the system clipboard: plain text up to the
// first zero byte (what other programs see) and, when there is a zero byte, the
// private entry as well. User-interface thread only.
void copy(std::string_view bytes);

struct Pasted {
    std::string bytes;
    int replaced = 0;  // characters the editor's encoding cannot hold, pasted as '?'
};
// The private entry's bytes when the clipboard holds one, else its plain text;
// nothing when it holds no text. User-interface thread only.
std::optional<Pasted> paste();

}  // namespace zav::Clipboard
