#pragma once

#include "buffer/Position.h"

namespace zav {

class TextBlock;

// Where one reader or writer last was in a buffer's block list: a block and the
// position of its first byte. Walking from here to a nearby position is cheap,
// which makes reading byte after byte cost a constant amount per byte.
// Invariant: start is the true position of block's first byte.
struct AccessSlot {
    TextBlock* block = nullptr;
    Position start = 0;
};

}  // namespace zav
