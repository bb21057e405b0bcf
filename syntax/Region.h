#pragma once

#include "buffer/Position.h"
#include "syntax/SyntaxPair.h"

namespace zav {

// One multi-line comment found in a text: the entry that opened it and where its
// opener and closer stand. An unclosed comment runs to the end of the text
// (closeStart is the text's size, closeLength 0). Its extent is [start, end()).
struct Region {
    const SyntaxPair* entry = nullptr;
    Position start = 0;
    Position openLength = 0;
    Position closeStart = 0;
    Position closeLength = 0;

    Position end() const { return closeStart + closeLength; }
    bool operator==(const Region&) const = default;
};

// Positions whose colours a change of the regions affected: [from, to); empty when
// no region boundary moved beyond the change itself.
struct RepaintRange {
    Position from = 0;
    Position to = 0;

    bool empty() const { return from >= to; }
    bool operator==(const RepaintRange&) const = default;
};

}  // namespace zav
