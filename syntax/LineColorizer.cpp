/*
 * Colours one line's cells in passes. Every cell starts at the defaults and uncoloured, and
 * Line::apply writes only cells that are still uncoloured. So the pass order in computeRuns is the
 * priority: regions, then pairs and comments, prefix keywords, patterns, and finally words.
 * applyPairsAndComments returns the column where an end-of-line comment starts, and that limit
 * bounds the prefix-keyword and word passes. Patterns search the whole line. patterns_ is compiled
 * once in the constructor, index-aligned with greps().
 */
#include "syntax/LineColorizer.h"

#include "syntax/RegionList.h"
#include "syntax/Syntax.h"

#include <algorithm>

namespace zav {

// The line being coloured: its bytes and cells, and how a style is laid on them.
struct LineColorizer::Line {
    std::string_view text;
    std::span<ColorCell> cells;
    DefaultColors defaults;

    int length() const { return static_cast<int>(text.size()); }

    // Colours the uncoloured cells of [from, to); every cell there ends up marked.
    void apply(int from, int to, const TextStyle& style, int extraAttributes)
    {
        // kDefaultColor in a style stands for the view's default colour.
        const int foreground = style.foreground == kDefaultColor ? defaults.foreground : style.foreground;
        const int background = style.background == kDefaultColor ? defaults.background : style.background;
        // The range is clamped to the line, so callers may pass extents that run past it, such as
        // regions spanning several lines.
        for (int i = std::max(from, 0); i < std::min(to, length()); ++i) {
            ColorCell& cell = cells[static_cast<std::size_t>(i)];
            if (!cell.coloured)
                cell = {foreground, background, style.fontAttributes | extraAttributes, true};
        }
    }

    bool coloured(int p) const { return cells[static_cast<std::size_t>(p)].coloured; }

    // Whether s stands at p with none of its cells coloured yet.
    bool matchesUncoloured(int p, std::string_view s) const
    {
        if (p + static_cast<int>(s.size()) > length())
            return false;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const int at = p + static_cast<int>(i);
            if (text[static_cast<std::size_t>(at)] != s[i] || coloured(at))
                return false;
        }
        return true;
    }
};

LineColorizer::LineColorizer(const Syntax& syntax, ColorDevice device, DefaultColors defaults)
    : syntax_(syntax), device_(device), defaults_(defaults)
{
    for (const SyntaxWord& entry : syntax_.greps()) {
        // The case-sensitivity flag is the negation of the language's caseInsensitive setting.
        patterns_.push_back(GrepSearch::compile(
            entry.text, {syntax_.delimitors(), !syntax_.caseInsensitive(), entry.requiresDelim, false}));
    }
}

LineColorizer::~LineColorizer() = default;

bool LineColorizer::serves(const Syntax& syntax, ColorDevice device, DefaultColors defaults) const
{
    // The syntax is compared by address, not by content.
    return &syntax_ == &syntax && device_ == device && defaults_ == defaults;
}

void LineColorizer::computeRuns(const RegionList& regions, Position lineStart, std::string_view text,
                                std::span<ColorCell> cells) const
{
    // The text is cut to the number of cells so every index into text is also valid in cells.
    // Example: 10 bytes with 8 cells gives 8.
    Line line{text.substr(0, std::min(text.size(), cells.size())), cells, defaults_};
    std::fill(cells.begin(), cells.end(), ColorCell{defaults_.foreground, defaults_.background, 0, false});
    applyRegions(line, regions, lineStart);
    const int limit = applyPairsAndComments(line);
    applyPrefixKeywords(line, limit);
    applyPatterns(line);
    applyWords(line, limit);
}

void LineColorizer::applyRegions(Line& line, const RegionList& regions, Position lineStart) const
{
    const int italic = device_ == ColorDevice::printer ? FontAttribute::italic : 0;
    const std::int64_t lineEnd = static_cast<std::int64_t>(lineStart) + line.length();
    // firstEndingAfter skips regions ending at or before the line start. Because regions are
    // sorted by start, the loop stops at the first one that starts at or after the line's end.
    for (std::size_t i = regions.firstEndingAfter(lineStart); i < regions.count(); ++i) {
        const Region region = regions.at(i);
        if (region.start >= lineEnd)
            break;
        // Example: a region spanning 90 to 130 on a line spanning 100 to 120 gives from 0 and to
        // 20.
        const auto from = static_cast<int>(std::max(region.start, lineStart) - lineStart);
        const auto to = static_cast<int>(std::min<std::int64_t>(region.end(), lineEnd) - lineStart);
        line.apply(from, to, region.entry->style, italic);
    }
}

int LineColorizer::applyPairsAndComments(Line& line) const
{
    const int length = line.length();
    for (int p = 0; p < length;) {
        // Cells inside comment regions cannot start a string or comment.
        if (line.coloured(p)) {
            ++p;
            continue;
        }
        const auto pair = std::find_if(syntax_.pairs().begin(), syntax_.pairs().end(), [&](const SyntaxPair& entry) {
            return !entry.open.empty() && line.matchesUncoloured(p, entry.open);
        });
        if (pair != syntax_.pairs().end()) {
            int end = length;
            for (int q = p + static_cast<int>(pair->open.size()); q < length;) {
                // The escape byte also consumes the byte after it. If no closer is found, end
                // stays at length, so an unclosed string runs to the line's end.
                if (syntax_.isLiteral(line.text[static_cast<std::size_t>(q)])) {
                    q += 2;
                } else if (line.matchesUncoloured(q, pair->close)) {
                    end = q + static_cast<int>(pair->close.size());
                    break;
                } else {
                    ++q;
                }
            }
            line.apply(p, end, pair->style, 0);
            p = end;
            continue;
        }
        const auto& comments = syntax_.eolcomments();
        const auto comment = std::find_if(comments.begin(), comments.end(), [&](const SyntaxWord& entry) {
            return !entry.text.empty() && line.matchesUncoloured(p, entry.text);
        });
        if (comment != comments.end()) {
            // The comment takes the rest of the line, and its start becomes the limit for later
            // passes.
            line.apply(p, length, comment->style, device_ == ColorDevice::printer ? FontAttribute::italic : 0);
            return p;
        }
        ++p;
    }
    return length;
}

void LineColorizer::applyPrefixKeywords(Line& line, int limit) const
{
    if (syntax_.prefixKeywords().empty())
        return;
    // Every non-blank position is tried, not only word starts. apply clamps a match that runs past
    // the line.
    for (int s = 0; s < limit; ++s) {
        const char ch = line.text[static_cast<std::size_t>(s)];
        if (ch == ' ' || ch == '\t')
            continue;
        if (const SyntaxWord* entry = syntax_.findPrefixKeyword(line.text.substr(static_cast<std::size_t>(s))))
            line.apply(s, s + entry->length(), entry->style, 0);
    }
}

// A pattern colours only its parenthesised groups; the rest of a match stays as it
// was. After a match the search goes on from its end (one further for an empty
// match, so that it always moves).
void LineColorizer::applyPatterns(Line& line) const
{
    for (std::size_t i = 0; i < patterns_.size(); ++i) {
        const SyntaxWord& entry = syntax_.greps()[i];
        GrepSearch& pattern = patterns_[i];
        for (Position from = 0; from < line.length();) {
            Position start = from;
            Position end = line.length();
            // start and end go in as the search bounds. The code afterwards reads them as the
            // match's bounds.
            if (!pattern.search(line.text, start, end))
                break;
            for (const SubMatch& group : pattern.subMatches()) {
                if (group.matched())
                    line.apply(group.start, group.end, entry.style, 0);
            }
            from = end > start ? end : start + 1;
        }
    }
}

void LineColorizer::applyWords(Line& line, int limit) const
{
    const int bold = device_ == ColorDevice::printer ? FontAttribute::bold : 0;
    // A word is a maximal run of non-delimiters before limit.
    for (int p = 0; p < limit;) {
        if (syntax_.isDelimitor(line.text[static_cast<std::size_t>(p)])) {
            ++p;
            continue;
        }
        const int start = p;
        while (p < limit && !syntax_.isDelimitor(line.text[static_cast<std::size_t>(p)]))
            ++p;
        bool touched = false;
        for (int i = start; i < p && !touched; ++i)
            touched = line.coloured(i);
        // A word with any coloured cell, such as one partly coloured by a pattern, is skipped
        // whole.
        if (touched)
            continue;
        const std::string_view word =
            line.text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(p - start));
        // An eolword colours from the word to the line's end, while a keyword colours only itself,
        // in bold on a printer. A word found in both lists counts as an eolword.
        if (const SyntaxWord* entry = syntax_.findEolword(word))
            line.apply(start, line.length(), entry->style, 0);
        else if (const SyntaxWord* keyword = syntax_.findKeyword(word))
            line.apply(start, p, keyword->style, bold);
    }
}

}  // namespace zav
