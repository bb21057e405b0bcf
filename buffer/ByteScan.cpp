#include "buffer/ByteScan.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zav {

std::size_t countNewlineBytes(std::string_view text)
{
    const char* bytes = text.data();
    const std::size_t length = text.size();
    std::size_t count = 0;
    std::size_t i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time: each lane counts its matches in a byte, which
    // is summed up before it could overflow (255 rounds).
    constexpr std::size_t kLanes = 16;
    constexpr std::size_t kRounds = 255;
    const __m128i newline = _mm_set1_epi8('\n');
    const std::size_t whole = length - length % kLanes;
    while (i < whole) {
        const std::size_t stop = std::min(whole, i + kRounds * kLanes);
        __m128i lanes = _mm_setzero_si128();
        for (; i < stop; i += kLanes) {
            const __m128i piece = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(piece, newline));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) + static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; i < length; ++i)
        count += bytes[i] == '\n';
    return count;
}

void LongLineFinder::add(std::string_view piece)
{
    // Offsets are relative to the piece; the current line may have begun before
    // it. A line is long when none of its first limit_ bytes is a '\n' and a byte
    // follows them, so only the last '\n' of each such window matters.
    const char* const bytes = piece.data();
    const auto size = static_cast<std::ptrdiff_t>(piece.size());
    const auto limit = static_cast<std::ptrdiff_t>(limit_);
    std::ptrdiff_t lineStart = -static_cast<std::ptrdiff_t>(lineLength_);
    std::ptrdiff_t searched = 0;  // from lineStart to here there is no '\n'
    while (!found_) {
        const std::ptrdiff_t windowEnd = lineStart + limit;
        if (windowEnd >= size) {
            // No verdict inside the piece: carry the last line over.
            const void* last = ::memrchr(bytes + searched, '\n', static_cast<std::size_t>(size - searched));
            if (last)
                lineStart = static_cast<const char*>(last) - bytes + 1;
            lineLength_ = static_cast<std::size_t>(size - lineStart);
            return;
        }
        const void* last = windowEnd > searched
                               ? ::memrchr(bytes + searched, '\n', static_cast<std::size_t>(windowEnd - searched))
                               : nullptr;
        if (!last) {
            found_ = true;
            return;
        }
        lineStart = static_cast<const char*>(last) - bytes + 1;
        searched = windowEnd;
    }
}

}  // namespace zav
