#pragma once

#include "buffer/Position.h"
#include "search/GrepSearch.h"
#include "syntax/ColorCell.h"

#include <span>
#include <string_view>
#include <vector>

namespace zav {

class RegionList;
class Syntax;
struct SyntaxPair;
struct SyntaxWord;
struct TextStyle;

// Where a line goes: the printer adds font attributes so that comments (italic) and
// keywords (bold) stay apparent without colour.
enum class ColorDevice { screen, printer };

// The colours a cell has before any pass: the view's default text colours.
struct DefaultColors {
    int foreground = 0;
    int background = 0xFFFFFF;

    bool operator==(const DefaultColors&) const = default;
};

// Colours one line of a text in a language (computeRuns): first from the text's
// multi-line comment regions, then by passes over the line's own bytes, in this
// order: strings (pairs) and end-of-line comments; prefix keywords; patterns;
// words (eolwords, then keywords). What a pass colours, later passes leave alone.
//
// The language's patterns are compiled once, when the colorizer is made, so that
// a painter colours many lines with one colorizer; it serves one thread at a time.
class LineColorizer {
public:
    LineColorizer(const Syntax& syntax, ColorDevice device, DefaultColors defaults);
    ~LineColorizer();
    LineColorizer(const LineColorizer&) = delete;
    LineColorizer& operator=(const LineColorizer&) = delete;

    // Whether this colorizer colours for that language, device and colours.
    bool serves(const Syntax& syntax, ColorDevice device, DefaultColors defaults) const;

    // line: the bytes of the line that starts at lineStart, as painted (without the
    // line end; the painter adds one space cell). cells: one per byte of line.
    void computeRuns(const RegionList& regions, Position lineStart, std::string_view line,
                     std::span<ColorCell> cells) const;

private:
    struct Line;

    void applyRegions(Line& line, const RegionList& regions, Position lineStart) const;
    // Returns the limit for the later passes: where an end-of-line comment begins.
    int applyPairsAndComments(Line& line) const;
    void applyPrefixKeywords(Line& line, int limit) const;
    void applyPatterns(Line& line) const;
    void applyWords(Line& line, int limit) const;

    const Syntax& syntax_;
    ColorDevice device_;
    DefaultColors defaults_;
    // One per entry of the language's greps, in their order; searching changes
    // their match state.
    mutable std::vector<GrepSearch> patterns_;
};

}  // namespace zav
