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

}  // namespace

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

    // What the change did to the regions, for repainting: the replaced ones (moved
    // to where their text now stands) against the new ones, equal ends left out.
    const auto present = [&](Position p) {
        if (p < position)
            return p;
        return p < position + deletedLength ? position : p + change.shift();
    };
    std::vector<Region> replaced;
    for (std::size_t i = first; i < last; ++i) {
        Region region = at(i);
        region.start = present(region.start);
        region.closeStart = present(region.closeStart);
        replaced.push_back(region);
    }
    std::size_t head = 0;
    while (head < replaced.size() && head < found.size() && replaced[head] == found[head])
        ++head;
    std::size_t tail = 0;
    while (tail < replaced.size() - head && tail < found.size() - head &&
           replaced[replaced.size() - 1 - tail] == found[found.size() - 1 - tail])
        ++tail;
    RepaintRange repaint{cursor.size(), 0};
    for (const auto* regions : {&replaced, &found}) {
        for (std::size_t i = head; i + tail < regions->size(); ++i) {
            repaint.from = std::min(repaint.from, (*regions)[i].start);
            repaint.to = std::max(repaint.to, (*regions)[i].end());
        }
    }
    if (repaint.empty())
        repaint = {};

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
