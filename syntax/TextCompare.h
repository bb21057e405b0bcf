#pragma once

#include <algorithm>
#include <string_view>

namespace zav::text {

// ASCII letters to lower case; every other byte stays (the editor's text is
// Windows-1252 and the syntax tables fold only the ASCII letters).
inline unsigned char foldCase(char ch)
{
    const auto byte = static_cast<unsigned char>(ch);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

// Three-way comparison of byte strings as unsigned bytes, optionally folding ASCII
// case; a string that is a prefix of the other sorts first.
inline int compare(std::string_view a, std::string_view b, bool ignoreCase)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = ignoreCase ? foldCase(a[i]) : static_cast<unsigned char>(a[i]);
        const unsigned char y = ignoreCase ? foldCase(b[i]) : static_cast<unsigned char>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

inline bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && compare(a, b, true) == 0;
}

}  // namespace zav::text
