/*
 * Detects and strips byte-order marks and converts the editor's Windows-1252 bytes into UTF-8 or
 * UTF-16LE for saving. UTF-8 conversion goes through a 256-entry table built once from
 * platform::cp1252ToUnicode, so each byte costs one lookup. UTF-16 conversion calls the mapping
 * for each byte. stripMark goes through detectMark, so the two always agree on which mark was
 * found.
 */
#include "buffer/Encoding.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <array>

namespace zav {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

// The UTF-8 form of every editor byte (one to three bytes each).
struct Utf8Form {
    std::array<char, 3> bytes{};
    unsigned char length = 0;
};

std::array<Utf8Form, 256> makeUtf8Table()
{
    std::array<Utf8Form, 256> table{};
    // Each byte's code point gets its UTF-8 form: for example, code 0xE9 becomes C3 A9 and code
    // 0x20AC becomes E2 82 AC. Code points from 0x800 up take the three-byte branch.
    for (unsigned byte = 0; byte < 256; ++byte) {
        const char32_t code = platform::cp1252ToUnicode(static_cast<unsigned char>(byte));
        Utf8Form& form = table[byte];
        if (code < 0x80) {
            form.bytes = {static_cast<char>(code)};
            form.length = 1;
        } else if (code < 0x800) {
            form.bytes = {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
            form.length = 2;
        } else {
            form.bytes = {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                          static_cast<char>(0x80 | (code & 0x3F))};
            form.length = 3;
        }
    }
    return table;
}

const std::array<Utf8Form, 256>& utf8Table()
{
    // The table is built on the first call only; the language makes concurrent first callers wait
    // for that one initialisation.
    static const std::array<Utf8Form, 256> table = makeUtf8Table();
    return table;
}

bool isAscii(char byte)
{
    return static_cast<unsigned char>(byte) < 0x80;
}

}  // namespace

int detectMark(std::string_view bytes)
{
    if (bytes.starts_with(kUtf8Mark))
        return Encoding::kUtf8;
    if (bytes.starts_with(kUtf16LittleEndianMark) || bytes.starts_with(kUtf16BigEndianMark))
        return Encoding::kUtf16;
    return Encoding::kAnsi;
}

ByteOrder markByteOrder(std::string_view bytes)
{
    return bytes.starts_with(kUtf16BigEndianMark) ? ByteOrder::bigEndian : ByteOrder::littleEndian;
}

std::string_view stripMark(std::string_view bytes)
{
    switch (detectMark(bytes)) {
    case Encoding::kUtf8:
        return bytes.substr(kUtf8Mark.size());
    // Both UTF-16 marks are two bytes long, so one size serves both byte orders.
    case Encoding::kUtf16:
        return bytes.substr(kUtf16LittleEndianMark.size());
    default:
        return bytes;
    }
}

void fromAnsi(std::string_view ansi, int encoding, std::string& out)
{
    switch (encoding) {
    case Encoding::kUtf8: {
        const auto& table = utf8Table();
        // This reserves only the input's size, the least the output can need; non-ASCII bytes grow
        // the string further as they are appended.
        out.reserve(out.size() + ansi.size());
        for (auto at = ansi.begin(); at != ansi.end();) {
            // Most source text is ASCII: copy runs of it at once.
            const auto runEnd = std::find_if_not(at, ansi.end(), isAscii);
            out.append(at, runEnd);
            at = runEnd;
            // The loop stops at the next ASCII byte, so the outer loop resumes its bulk copy
            // there.
            for (; at != ansi.end() && !isAscii(*at); ++at) {
                const Utf8Form& form = table[static_cast<unsigned char>(*at)];
                out.append(form.bytes.data(), form.length);
            }
        }
        break;
    }
    case Encoding::kUtf16:
        out.reserve(out.size() + 2 * ansi.size());
        for (const char byte : ansi) {
            const char32_t unit = platform::cp1252ToUnicode(static_cast<unsigned char>(byte));
            // The low byte goes first, then the code shifted down by eight: one little-endian unit
            // per editor byte, so the output grows by exactly twice the input's size.
            out.push_back(static_cast<char>(unit & 0xFF));
            out.push_back(static_cast<char>(unit >> 8));
        }
        break;
    default:
        out.append(ansi);
        break;
    }
}

}  // namespace zav
