#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zav::test {

// Builds state-file bytes by hand, independently of StateWriter.
inline std::string int32Bytes(std::int64_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    return bytes;
}

// A length-prefixed text with its zero byte.
inline std::string stringBytes(std::string_view text)
{
    return int32Bytes(static_cast<std::int64_t>(text.size())) + std::string(text) + '\0';
}

// A section: the 100-byte name field, the length (4 + the record's size unless
// given) and the record.
inline std::string sectionBytes(std::string_view name, std::string_view record,
                                std::optional<std::int64_t> length = std::nullopt)
{
    std::string bytes(name);
    bytes.resize(100, '\0');
    return bytes + int32Bytes(length.value_or(static_cast<std::int64_t>(record.size()) + 4)) + std::string(record);
}

}  // namespace zav::test
