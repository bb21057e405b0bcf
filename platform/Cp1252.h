#pragma once

#include <optional>

namespace zav::platform {

// Text inside the editor is bytes in Windows-1252. Every byte has a code point: the
// five bytes the code page leaves undefined map to the C1 code points of the same
// value, so any byte string survives a trip to Unicode and back.
char32_t cp1252ToUnicode(unsigned char byte);

// The byte for a code point, or nothing when Windows-1252 cannot hold it.
std::optional<unsigned char> unicodeToCp1252(char32_t codePoint);

}  // namespace zav::platform
