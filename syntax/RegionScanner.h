#pragma once

#include "syntax/Region.h"

#include <array>
#include <vector>

namespace zav {

class RegionList;
class Syntax;
struct SyntaxPair;
class TextCursor;

// A change just made to a text whose regions are known from before it: what lets a
// rescan stop early and skip the unchanged middle of a comment.
struct TextChange {
    const RegionList* before = nullptr;  // the regions of the text before the change
    Position position = 0;
    Position insertedLength = 0;
    Position deletedLength = 0;

    Position endInNewText() const { return position + insertedLength; }
    Position shift() const { return insertedLength - deletedLength; }
};

// The scan that finds multi-line comment regions, left to right. At each place:
// a pair (a string on one line) is stepped over, else an end-of-line comment; then,
// at the place reached, a comment opener opens a region that runs to its closer
// across lines; otherwise the scan moves on by one. Openers inside strings and
// end-of-line comments therefore open nothing. The escape character (the
// language's literal) hides the character after it from closer searches, but never
// the line break that ends a string's line.
//
// With a change, the scan stops at the first place after the change where the scan
// of the text before the change was at the same state: the end of one of its
// regions, or (when no pair of the language holds a line break) a line start
// outside its regions. The regions from there on are the old ones, moved.
class RegionScanner {
public:
    RegionScanner(const Syntax& syntax, TextCursor& text, std::vector<Region>& found, const TextChange* change);

    // Scans from p; openerOnly: p was reached right after a region and is tested
    // for a comment opener only. Returns where it stopped: the text's size when it
    // ran to the end.
    Position scan(Position p, bool openerOnly);

private:
    const SyntaxPair* pairAt(Position p, char first);
    bool eolcommentAt(Position p, char first);
    const SyntaxPair* commentAt(Position p, char first);
    // The place after a pair opened at p: after its closer, or on the line break
    // (or at the end) when the line ends first.
    Position skipPair(Position p, const SyntaxPair& pair);
    // Adds the region opened at p and returns its end.
    Position addRegion(Position p, const SyntaxPair& comment);
    void findCloser(Region& region);

    bool stopAtLineStart(Position p);
    bool stopAfterRegion(Position end) const;

    const Syntax& syntax_;
    TextCursor& text_;
    std::vector<Region>& found_;
    const TextChange* change_;
    // The bytes a scan stops at when it skips ahead: those that may begin a pair,
    // a comment or a region, and for a rescan the line break.
    std::array<bool, 256> skipStops_;
    // Where the old comment around the last line start looked at ends (in the
    // new text): no line start before it can end the rescan.
    Position noStopBefore_ = 0;
};

}  // namespace zav
