#pragma once

#include <string>
#include <string_view>

namespace zav {

// A buffer's encoding: how its text is stored on disk. Inside the editor text is
// always bytes in Windows-1252; UTF-8 and UTF-16 exist only at loading and saving.
namespace Encoding {
inline constexpr int kAnsi = 0;   // Windows-1252, bytes as they are
inline constexpr int kUtf8 = 1;   // written after the mark EF BB BF
inline constexpr int kUtf16 = 2;  // little-endian units, written after the mark FF FE
}  // namespace Encoding

// The order of the bytes in a UTF-16 unit.
enum class ByteOrder { littleEndian, bigEndian };

// The encoding a file's first bytes announce with a byte-order mark: kUtf8 for
// EF BB BF, kUtf16 for FF FE or FE FF, else kAnsi.
int detectMark(std::string_view bytes);
// The byte order of a UTF-16 mark at the start of bytes (FE FF is big-endian).
ByteOrder markByteOrder(std::string_view bytes);
// The bytes without the mark detectMark finds at their start.
std::string_view stripMark(std::string_view bytes);

// Appends editor bytes to out in the encoding: UTF-8, UTF-16LE, or unchanged for
// kAnsi (and any unknown code). Every byte has a code point, so nothing is lost;
// the result is at most three times (UTF-8) or two times (UTF-16) as long.
void fromAnsi(std::string_view ansi, int encoding, std::string& out);

}  // namespace zav
