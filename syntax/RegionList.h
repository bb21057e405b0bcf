#pragma once

#include "syntax/Region.h"

#include <cstddef>
#include <vector>

namespace zav {

class Syntax;
class TextSource;

// The multi-line comment regions of one text for one language, sorted by start and
// never overlapping: the only colouring state that crosses line boundaries.
//
// build() scans the whole text. After every insertion and deletion, inserted() or
// deleted() bring the list to exactly what build() gives on the changed text,
// rescanning only from a little before the change to the first place after it from
// which the old scan and the new one must agree.
//
// Regions after a change move by its length. So that typing in a text with many
// comments does not touch every one of them, the move is recorded for a suffix of
// the list (the regions from shiftFrom_ on lie shift_ further than stored) and
// only carried out between the old and the new suffix when the next change lands
// elsewhere.
class RegionList {
public:
    std::size_t count() const { return stored_.size(); }
    // The region at index (below count()), in the text's present positions.
    Region at(std::size_t index) const;
    // The whole list, in present positions.
    std::vector<Region> regions() const;
    void clear();

    void build(const Syntax& syntax, TextSource& text);

    // text already holds the change: length bytes inserted at position, or length
    // bytes removed from position. Returns the stretch whose colours the moved
    // region boundaries changed.
    RepaintRange inserted(const Syntax& syntax, TextSource& text, Position position, Position length);
    RepaintRange deleted(const Syntax& syntax, TextSource& text, Position position, Position length);
    // The same for length bytes at position written over by as many others.
    RepaintRange overwritten(const Syntax& syntax, TextSource& text, Position position, Position length);

    // The index of the first region whose extent ends after position (count() when
    // there is none).
    std::size_t firstEndingAfter(Position position) const;
    // The index of the first region that starts at or after position.
    std::size_t firstStartingAt(Position position) const;

private:
    RepaintRange update(const Syntax& syntax, TextSource& text, Position position, Position insertedLength,
                        Position deletedLength);
    RepaintRange changedExtents(std::size_t first, std::size_t last, const std::vector<Region>& found,
                                Position position, Position insertedLength, Position deletedLength,
                                Position size) const;
    // Makes index the first one of the shifted suffix.
    void moveShiftTo(std::size_t index);

    std::vector<Region> stored_;
    std::size_t shiftFrom_ = 0;
    Position shift_ = 0;
};

}  // namespace zav
