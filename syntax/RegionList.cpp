#include "syntax/RegionList.h"

#include "syntax/RegionScanner.h"
#include "syntax/Syntax.h"
#include "syntax/TextCursor.h"

#include <algorithm>

namespace zav {

namespace {

Region moved(Region region, Position shift)
{
    region.start += shift;
    region.closeStart += shift;
    return region;
}

// The part of the text a region colours, and with what.
struct Extent {
    const SyntaxPair* entry;
    Position start;
    Position end;

    bool operator==(const Extent&) const = default;
};

}  // namespace

// The replaced regions, their boundaries moved with the text around them (text
// inserted at a region's start goes before it, at its end after it), against the
// regions found in their place. The places whose comment colouring changed are
// exactly those covered by the extents that differ.
RepaintRange RegionList::changedExtents(std::size_t first, std::size_t last, const std::vector<Region>& found,
                                        Position position, Position insertedLength, Position deletedLength,
                                        Position size) const
{
    const auto startBoundary = [&](Position b) {
        if (b < position || (deletedLength > 0 && b == position))
            return b;
        return b < position + deletedLength ? position : b + insertedLength - deletedLength;
    };
    const auto endBoundary = [&](Position b) {
        if (b <= position)
            return b;
        return b < position + deletedLength ? position : b + insertedLength - deletedLength;
    };
    std::vector<Extent> before;
    for (std::size_t i = first; i < last; ++i) {
        const Region region = at(i);
        before.push_back({region.entry, startBoundary(region.start), endBoundary(region.end())});
    }
    std::vector<Extent> after;
    for (const Region& region : found)
        after.push_back({region.entry, region.start, region.end()});

    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    RepaintRange repaint{size, 0};
    for (const auto* extents : {&before, &after}) {
        for (std::size_t i = head; i + tail < extents->size(); ++i) {
            repaint.from = std::min(repaint.from, (*extents)[i].start);
            repaint.to = std::max(repaint.to, (*extents)[i].end);
        }
    }
    return repaint.empty() ? RepaintRange{} : repaint;
}

Region RegionList::at(std::size_t index) const
{
    return index >= shiftFrom_ ? moved(stored_[index], shift_) : stored_[index];
}

std::vector<Region> RegionList::regions() const
{
    std::vector<Region> all;
    all.reserve(stored_.size());
    for (std::size_t i = 0; i < stored_.size(); ++i)
        all.push_back(at(i));
    return all;
}

void RegionList::clear()
{
    stored_.clear();
    shiftFrom_ = 0;
    shift_ = 0;
}

void RegionList::build(const Syntax& syntax, TextSource& text)
{
    clear();
    if (syntax.multilinecomments().empty())
        return;
    TextCursor cursor(text);
    RegionScanner(syntax, cursor, stored_, nullptr).scan(0, false);
}

RepaintRange RegionList::inserted(const Syntax& syntax, TextSource& text, Position position, Position length)
{
    return update(syntax, text, position, length, 0);
}

RepaintRange RegionList::deleted(const Syntax& syntax, TextSource& text, Position position, Position length)
{
    return update(syntax, text, position, 0, length);
}

RepaintRange RegionList::overwritten(const Syntax& syntax, TextSource& text, Position position, Position length)
{
    return update(syntax, text, position, length, length);
}

std::size_t RegionList::firstEndingAfter(Position position) const
{
    std::size_t lo = 0;
    std::size_t hi = stored_.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (at(mid).end() > position)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

std::size_t RegionList::firstStartingAt(Position position) const
{
    std::size_t lo = 0;
    std::size_t hi = stored_.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (at(mid).start >= position)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

void RegionList::moveShiftTo(std::size_t index)
{
    for (; shiftFrom_ < index; ++shiftFrom_)
        stored_[shiftFrom_] = moved(stored_[shiftFrom_], shift_);
    for (; shiftFrom_ > index; --shiftFrom_)
        stored_[shiftFrom_ - 1] = moved(stored_[shiftFrom_ - 1], -shift_);
}

// The rescan starts where the old scan and the new one are surely in step: at a
// line start far enough before the change that no opener or closer read from
// before it reaches the change (or, inside a comment, at the comment's opener),
// or, for a language whose strings may hold line breaks, at the end of an earlier
// region.
RepaintRange RegionList::update(const Syntax& syntax, TextSource& text, Position position,
                                Position insertedLength, Position deletedLength)
{
    if (syntax.multilinecomments().empty()) {
        clear();
        return {};
    }
    TextCursor cursor(text);
    const Position reach = syntax.maxTokenLength() + 1;
    const Position before = std::max<Position>(0, position - reach);
    Position from = 0;
    bool openerOnly = false;
    if (syntax.lineSafe()) {
        from = cursor.lineStart(before);
        const std::size_t index = firstEndingAfter(from);
        if (index < count() && at(index).start < from) {
            from = at(index).start;
            openerOnly = true;
        }
    } else {
        const std::size_t index = firstEndingAfter(before);
        from = index == 0 ? 0 : at(index - 1).end();
    }

    const TextChange change{this, position, insertedLength, deletedLength};
    std::vector<Region> found;
    const Position stop = RegionScanner(syntax, cursor, found, &change).scan(from, openerOnly);

    const std::size_t first = firstStartingAt(from);
    const std::size_t last = stop >= cursor.size() ? count() : firstStartingAt(stop - change.shift());

    const RepaintRange repaint =
        changedExtents(first, last, found, position, insertedLength, deletedLength, cursor.size());

    // The replaced stretch becomes the found regions, stored as they are; the
    // regions after it move by the change.
    moveShiftTo(first);
    const auto firstStored = stored_.begin() + static_cast<std::ptrdiff_t>(first);
    const auto lastStored = stored_.begin() + static_cast<std::ptrdiff_t>(last);
    if (found.size() == last - first) {
        std::copy(found.begin(), found.end(), firstStored);
    } else {
        const auto after = stored_.erase(firstStored, lastStored);
        stored_.insert(after, found.begin(), found.end());
    }
    shiftFrom_ = first + found.size();
    shift_ += change.shift();
    if (shiftFrom_ >= stored_.size())
        shift_ = 0;
    return repaint;
}

}  // namespace zav
