/*
 * Turns the texts of find and replace into bytes: hexToBytes reads hexadecimal search texts, and
 * expandReplacement builds the text a pattern replacement inserts from the match's groups.
 */
#include "search/SearchText.h"

#include "base/HexDigit.h"

namespace zav {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

std::optional<std::string> hexToBytes(std::string_view text)
{
    std::string bytes;
    std::size_t at = 0;
    while (at < text.size()) {
        if (isBlank(text[at])) {
            ++at;
            continue;
        }
        // Digits pair greedily from the left, so "123" gives the bytes 0x12 and 0x03, while "1 23"
        // gives 0x01 and 0x23.
        const int high = hexDigitValue(text[at]);
        if (high < 0)
            return std::nullopt;
        ++at;
        if (at == text.size() || isBlank(text[at])) {
            bytes += static_cast<char>(high);
            continue;
        }
        const int low = hexDigitValue(text[at]);
        if (low < 0)
            return std::nullopt;
        ++at;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

std::string expandReplacement(std::string_view replacement, const std::vector<std::string>& groups)
{
    std::string result;
    result.reserve(replacement.size());
    for (std::size_t at = 0; at < replacement.size(); ++at) {
        const char c = replacement[at];
        // A backslash at the very end has nothing after it and is copied as it stands.
        if (c != '\\' || at + 1 == replacement.size()) {
            result += c;
            continue;
        }
        const char next = replacement[at + 1];
        if (next >= '1' && next <= '9') {
            // '1' maps to index 0: with groups {"a", "b"}, "\2-\1" gives "b-a".
            const auto group = static_cast<std::size_t>(next - '1');
            if (group < groups.size())
                result += groups[group];
            ++at;
        } else if (next == 'x' && at + 3 < replacement.size() && hexDigitValue(replacement[at + 2]) >= 0 &&
                   hexDigitValue(replacement[at + 3]) >= 0) {
            // Both digit positions were checked to exist and be hexadecimal; otherwise, as with
            // "\x4" at the end, the else branch writes a backslash and drops the x.
            result += static_cast<char>(hexDigitValue(replacement[at + 2]) * 16 + hexDigitValue(replacement[at + 3]));
            at += 3;
        } else {
            result += '\\';
            ++at;
        }
    }
    return result;
}

}  // namespace zav
