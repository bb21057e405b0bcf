#include "syntax/RegionScanner.h"

#include "syntax/RegionList.h"
#include "syntax/Syntax.h"
#include "syntax/TextCursor.h"

#include <algorithm>
#include <array>

namespace zav {

namespace {

Position length(const std::string& text)
{
    return static_cast<Position>(text.size());
}

// Empty openers never match: they would open something at every place.
bool opensAt(TextCursor& text, Position p, char first, const std::string& opener)
{
    return !opener.empty() && opener.front() == first && text.matches(p, opener);
}

}  // namespace

RegionScanner::RegionScanner(const Syntax& syntax, TextCursor& text, std::vector<Region>& found,
                             const TextChange* change)
    : syntax_(syntax), text_(text), found_(found), change_(change), skipStops_(syntax.tokenStarts())
{
    if (change_)
        skipStops_['\n'] = true;
}

Position RegionScanner::scan(Position p, bool openerOnly)
{
    const Position size = text_.size();
    while (p < size) {
        if (!openerOnly) {
            if (change_ && stopAtLineStart(p))
                return p;
            const char first = text_.at(p);
            if (!syntax_.mayStartToken(first)) {
                // On to the next byte that may begin something, or (for a rescan)
                // end a line, so that the line start after it is looked at.
                // Line starts inside a comment of the old text cannot end a
                // rescan, so until its end only the bytes that begin something count.
                if (first == '\n')
                    p = p + 1;
                else if (p + 1 < noStopBefore_)
                    p = text_.findAny(p + 1, syntax_.tokenStarts(), noStopBefore_);
                else
                    p = text_.findAny(p + 1, skipStops_);
                continue;
            }
            if (const SyntaxPair* pair = pairAt(p, first))
                p = skipPair(p, *pair);
            else if (eolcommentAt(p, first))
                p = text_.findNewline(p);
        }
        openerOnly = false;
        if (p < size) {
            const char first = text_.at(p);
            if (syntax_.mayStartToken(first)) {
                if (const SyntaxPair* comment = commentAt(p, first)) {
                    p = addRegion(p, *comment);
                    if (change_ && stopAfterRegion(p))
                        return p;
                    continue;
                }
            }
        }
        ++p;
    }
    return size;
}

const SyntaxPair* RegionScanner::pairAt(Position p, char first)
{
    for (const SyntaxPair& pair : syntax_.pairs()) {
        if (opensAt(text_, p, first, pair.open))
            return &pair;
    }
    return nullptr;
}

bool RegionScanner::eolcommentAt(Position p, char first)
{
    for (const SyntaxWord& comment : syntax_.eolcomments()) {
        if (opensAt(text_, p, first, comment.text))
            return true;
    }
    return false;
}

const SyntaxPair* RegionScanner::commentAt(Position p, char first)
{
    for (const SyntaxPair& comment : syntax_.multilinecomments()) {
        if (opensAt(text_, p, first, comment.open))
            return &comment;
    }
    return nullptr;
}

Position RegionScanner::skipPair(Position p, const SyntaxPair& pair)
{
    const Position size = text_.size();
    for (Position q = p + length(pair.open); q < size;) {
        const char ch = text_.at(q);
        if (ch == '\n')
            return q;
        if (syntax_.isLiteral(ch)) {
            if (q + 1 < size && text_.at(q + 1) == '\n')
                return q + 1;
            q += 2;
            continue;
        }
        if (text_.matches(q, pair.close))
            return q + length(pair.close);
        ++q;
    }
    return size;
}

Position RegionScanner::addRegion(Position p, const SyntaxPair& comment)
{
    Region region{&comment, p, length(comment.open), 0, 0};
    findCloser(region);
    found_.push_back(region);
    return region.end();
}

// The closer search visits positions one by one, two at once after the escape
// character. Any position whose predecessor is not the escape character is visited
// whatever came before, which lets the search of the changed text join the search
// made before the change: it starts close before the change (from a visited place
// that only saw unchanged text) and, once past the change, takes the old closer
// where both searches must arrive at it.
void RegionScanner::findCloser(Region& region)
{
    const SyntaxPair& comment = *region.entry;
    const Position size = text_.size();
    const Position searchStart = region.start + region.openLength;
    Position q = searchStart;

    // The same comment as found before the change, whose search this one may join.
    Region before{};
    bool joinable = false;
    if (change_ && searchStart <= change_->position) {
        const RegionList& old = *change_->before;
        const std::size_t index = old.firstStartingAt(region.start);
        if (index < old.count() && old.at(index).start == region.start && old.at(index).entry == &comment) {
            before = old.at(index);
            joinable = true;
        }
    }
    if (joinable) {
        Position resume = std::min(before.closeStart, change_->position - length(comment.close) + 1);
        while (resume > searchStart && syntax_.isLiteral(text_.at(resume - 1)))
            --resume;
        q = std::max(resume, searchStart);
    }

    // Where the search must stop to look: the escape character and the closer's
    // first byte. An empty closer closes at once.
    std::array<bool, 256> stops{};
    if (syntax_.hasLiteral())
        stops[static_cast<unsigned char>(syntax_.literal())] = true;
    if (!comment.close.empty())
        stops[static_cast<unsigned char>(comment.close.front())] = true;

    while (q < size) {
        if (joinable) {
            if (q - change_->shift() > before.closeStart) {
                joinable = false;  // past where the old search ended: nothing to join
            } else if (q > change_->endInNewText() && !syntax_.isLiteral(text_.at(q - 1))) {
                // The old search was here too and went on over the same text.
                const bool unclosed = before.closeLength == 0;
                region.closeStart = unclosed ? size : before.closeStart + change_->shift();
                region.closeLength = before.closeLength;
                return;
            }
        } else if (!comment.close.empty()) {
            q = text_.findAny(q, stops);
            if (q >= size)
                break;
        }
        const char ch = text_.at(q);
        if (syntax_.isLiteral(ch)) {
            q += 2;
            continue;
        }
        if (text_.matches(q, comment.close)) {
            region.closeStart = q;
            region.closeLength = length(comment.close);
            return;
        }
        ++q;
    }
    region.closeStart = size;
    region.closeLength = 0;
}

bool RegionScanner::stopAtLineStart(Position p)
{
    if (!syntax_.lineSafe() || p <= change_->endInNewText() || p < noStopBefore_ || text_.at(p - 1) != '\n')
        return false;
    const Position old = p - change_->shift();
    const RegionList& before = *change_->before;
    const std::size_t index = before.firstEndingAfter(old);
    if (index == before.count() || before.at(index).start >= old)
        return true;
    noStopBefore_ = before.at(index).end() + change_->shift();
    return false;
}

bool RegionScanner::stopAfterRegion(Position end) const
{
    if (end < change_->endInNewText())
        return false;
    const Position old = end - change_->shift();
    const RegionList& before = *change_->before;
    const std::size_t index = before.firstEndingAfter(old - 1);
    return index < before.count() && before.at(index).end() == old;
}

}  // namespace zav
