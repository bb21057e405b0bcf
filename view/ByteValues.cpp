/*
 * Formats the values for the bytes-info bar; snprintf truncates to the 128-byte buffer, and each
 * value is widened to the type its conversion expects.
 */
#include "view/ByteValues.h"

#include <cstdio>

namespace zav {

std::string ByteValues::text() const
{
    char line[128];
    std::snprintf(line, sizeof line, "byte: %u   int16: %d   uint16: %u   int32: %ld   uint32: %lu",
                  static_cast<unsigned>(byte()), static_cast<int>(int16()), static_cast<unsigned>(uint16()),
                  static_cast<long>(int32()), static_cast<unsigned long>(uint32()));
    return line;
}

}  // namespace zav
