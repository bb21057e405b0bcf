// Compiles random patterns and runs them over random texts, as a string and as a
// buffer: no crash, no read out of bounds, and no search that runs past a bound
// (the abort check stops the patterns whose backtracking grows without limit).
// The first byte tells how many of the following bytes are the pattern.

#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "search/GrepSearch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using namespace zav;

// About a million element steps per search, then the search is aborted.
constexpr int kChecksPerSearch = 20;

void checkMatch(const GrepSearch& search, bool found, Position start, Position end, Position size)
{
    if (!found)
        return;
    if (start < 0 || start > end || end > size)
        std::abort();
    for (const SubMatch& group : search.subMatches()) {
        if (group.matched() && (group.start > group.end || group.end > size))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t patternLength = std::min<std::size_t>(data[0], size - 1);
    const std::string_view pattern(reinterpret_cast<const char*>(data) + 1, patternLength);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1 + patternLength, size - 1 - patternLength);

    int checks = 0;
    GrepSearch search = GrepSearch::compile(pattern, GrepOptions{" \t\n.,", true, (data[0] & 1) != 0, false});
    search.setAbortCheck([&checks] { return ++checks > kChecksPerSearch; });
    std::ostringstream dump;
    search.dump(dump);

    const auto length = static_cast<Position>(text.size());
    Position start = 0;
    Position end = length;
    const bool inString = search.search(text, start, end);
    checkMatch(search, inString, start, end, length);
    const bool stringStopped = search.stopped();

    TextBuffer buffer;
    {
        WriteAccess access(buffer);
        buffer.insertText(access.slot(), 0, text, kSilentEdit);
    }
    checks = 0;
    ReadAccess access(buffer);
    Position bufferStart = 0;
    Position bufferEnd = length;
    const bool inBuffer = search.search(buffer, access.slot(), bufferStart, bufferEnd);
    checkMatch(search, inBuffer, bufferStart, bufferEnd, length);
    // Both ways of reading must agree (unless a search was stopped).
    if (!stringStopped && !search.stopped() &&
        (inString != inBuffer || (inString && (start != bufferStart || end != bufferEnd))))
        std::abort();
    return 0;
}
