// Feeds arbitrary bytes to the syntax file reader, then puts every language it
// read to work on the same bytes as a text: the comment regions of the whole text,
// a few edits kept up to date, and the colours of each line. Nothing may crash,
// hang or read out of bounds, whatever the definitions say.

#include "syntax/LineColorizer.h"
#include "syntax/RegionList.h"
#include "syntax/SyntaxList.h"
#include "syntax/SyntaxReader.h"
#include "syntax/TextSource.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zav;

void colourLines(const Syntax& syntax, const RegionList& regions, std::string_view text)
{
    std::vector<ColorCell> cells;
    std::size_t lineStart = 0;
    for (int lines = 0; lines < 50 && lineStart <= text.size(); ++lines) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos)
            lineEnd = text.size();
        const std::string line = std::string(text.substr(lineStart, lineEnd - lineStart)) + ' ';
        cells.resize(line.size());
        for (const ColorDevice device : {ColorDevice::screen, ColorDevice::printer})
            LineColorizer(syntax, device, {}).computeRuns(regions, static_cast<Position>(lineStart), line, cells);
        lineStart = lineEnd + 1;
    }
}

void exercise(const Syntax& syntax, std::string text)
{
    StringTextSource source(text);
    RegionList regions;
    regions.build(syntax, source);
    colourLines(syntax, regions, text);

    // Edits chosen from the text itself: a comment opener or closer of the
    // language typed and taken away again at a few places.
    const std::string inserted = syntax.multilinecomments().empty() ? std::string("x")
                                                                     : syntax.multilinecomments().front().open + "\n";
    for (std::size_t at = 0; at <= text.size(); at += text.size() / 3 + 1) {
        text.insert(at, inserted);
        StringTextSource grown(text);
        regions.inserted(syntax, grown, static_cast<Position>(at), static_cast<Position>(inserted.size()));
        text.erase(at, inserted.size());
        StringTextSource shrunk(text);
        regions.deleted(syntax, shrunk, static_cast<Position>(at), static_cast<Position>(inserted.size()));
    }
    colourLines(syntax, regions, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    SyntaxList languages;
    SyntaxReader(languages, " \t,.;:+-*/\"'/(){}[]<>").read(bytes);
    // A few languages on the first part of the bytes are enough to reach every
    // path, and keep each run short.
    const std::string_view text = bytes.substr(0, 1024);
    std::size_t exercised = 0;
    for (const Syntax* syntax : languages) {
        if (++exercised > 4)
            break;
        syntax->findKeyword(text.substr(0, 8));
        syntax->findPrefixKeyword(text);
        exercise(*syntax, std::string(text));
    }
    languages.findForFile(bytes);
    return 0;
}
