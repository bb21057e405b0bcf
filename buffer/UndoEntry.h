#pragma once

#include "buffer/Position.h"

#include <cstdint>
#include <string>

namespace zav {

// One step of a buffer's undo history: a change of the text with a copy of the
// bytes it inserted or deleted, or a marker that opens or closes a group of
// changes that undo and redo take back together.
struct UndoEntry {
    enum class Kind : std::uint8_t { inserted, deleted, groupStart, groupEnd };

    Kind kind = Kind::inserted;
    Position position = 0;
    std::string text;  // empty for markers

    bool isMarker() const { return kind == Kind::groupStart || kind == Kind::groupEnd; }
    Position length() const { return static_cast<Position>(text.size()); }
};

}  // namespace zav
