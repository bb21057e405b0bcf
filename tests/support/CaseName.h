#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace zav::test {

// A readable test name for one row of a table of cases: the row's number, then the
// letters and digits of its description with every other run of characters turned
// into one '_'. The number keeps rows that describe alike apart and the name stable
// from build to build.
inline std::string caseName(std::size_t index, std::string_view description, std::size_t maxLength = 48)
{
    std::string name = std::to_string(index);
    bool gap = true;
    for (const char c : description) {
        if (name.size() >= maxLength)
            break;
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (gap)
                name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

}  // namespace zav::test
