/*
 * Implements the byte-level text helpers of the script commands. Substring helpers map negative
 * counts and starts to empty results. Case mapping over Windows-1252 pairs ASCII and accented
 * letters by fixed offsets. Time formatting runs strftime into a buffer sized from the format, and
 * the file test uses a directory listing.
 */
#include "commands/TextCommands.h"

#include "platform/Dir.h"
#include "platform/DirEntry.h"

#include <algorithm>
#include <vector>

namespace zav {

std::string leftString(std::string_view text, std::int32_t count)
{
    if (count < 0)
        return {};
    // substr clamps a count past the end, so leftString("abc", 10) gives "abc".
    return std::string(text.substr(0, static_cast<std::size_t>(count)));
}

std::string rightString(std::string_view text, std::int32_t count)
{
    if (count < 0)
        return {};
    // Clamping first keeps the start inside the text: rightString("abc", 5) takes length 3 from
    // position 0.
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(count));
    return std::string(text.substr(text.size() - length));
}

std::string midString(std::string_view text, std::int32_t start, std::int32_t count)
{
    if (count < 0 || start < 0 || static_cast<std::size_t>(start) >= text.size())
        return {};
    // Here substr clamps the count: midString("abcde", 3, 10) gives "de".
    return std::string(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

namespace {

// Windows-1252 letters with a case pair outside ASCII: Š Œ Ž Ÿ, and À to Þ
// except the multiplication sign.
bool isUpperOutsideAscii(unsigned char c)
{
    return c == 0x8A || c == 0x8C || c == 0x8E || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

bool isLowerOutsideAscii(unsigned char c)
{
    return c == 0x9A || c == 0x9C || c == 0x9E || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
}

}  // namespace

unsigned char toLowerCharacter(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || isUpperOutsideAscii(c))
        return static_cast<unsigned char>(c + (c >= 0x8A && c <= 0x8E ? 0x10 : 0x20));
    if (c == 0x9F)  // Ÿ
        return 0xFF;
    return c;
}

unsigned char toUpperCharacter(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || isLowerOutsideAscii(c))
        return static_cast<unsigned char>(c - (c >= 0x9A && c <= 0x9E ? 0x10 : 0x20));
    if (c == 0xFF)  // ÿ
        return 0x9F;
    return c;
}

std::string toLowerText(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(toLowerCharacter(static_cast<unsigned char>(c)));
    return result;
}

std::string toUpperText(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(toUpperCharacter(static_cast<unsigned char>(c)));
    return result;
}

std::string formatTime(std::string_view format, std::time_t time)
{
    std::tm local{};
    if (format.empty() || !::localtime_r(&time, &local))
        return {};
    // strftime gives all or nothing, so the buffer is made large enough for any
    // conversion of every character of the format, and the result cut afterwards.
    const std::string pattern(format);
    // For example, a two-character format gets 192 bytes; the 4 MiB cap bounds very long formats.
    std::vector<char> buffer(std::min<std::size_t>(64 + 64 * pattern.size(), std::size_t{1} << 22));
    const std::size_t length = std::strftime(buffer.data(), buffer.size(), pattern.c_str(), &local);
    // strftime returns 0 when the result did not fit or is empty, and either case gives an empty
    // string.
    return std::string(buffer.data(), std::min(length, kMaximumTimeLength));
}

bool fileExists(std::string_view name)
{
    using namespace DirAttribute;
    // Directories, hidden entries and system entries all count, so a match of any kind makes the
    // name exist.
    return Dir(name, kDirectory | kFile | kHidden | kSystem).count() > 0;
}

}  // namespace zav
