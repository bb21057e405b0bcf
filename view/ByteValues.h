#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zav {

// The bytes at the hex view's cursor read as numbers, little-endian: the byte,
// 16-bit and 32-bit values, signed and unsigned. Bytes past the end of the text
// count as 0. The bytes-info bar shows text().
struct ByteValues {
    std::array<std::uint8_t, 4> bytes{};

    std::uint8_t byte() const { return bytes[0]; }
    std::uint16_t uint16() const { return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8); }
    std::int16_t int16() const { return static_cast<std::int16_t>(uint16()); }
    std::uint32_t uint32() const
    {
        return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
               static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    }
    std::int32_t int32() const { return static_cast<std::int32_t>(uint32()); }

    // "byte: %u   int16: %hd   uint16: %hu   int32: %ld   uint32: %lu"
    std::string text() const;
};

}  // namespace zav
