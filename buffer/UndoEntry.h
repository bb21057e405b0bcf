#pragma once

#include "buffer/Position.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zav {

// One step of a buffer's undo history: a change of the text with a copy of the
// bytes it inserted or deleted, or of the bytes it overwrote followed by as many
// it wrote in their place, or a marker that opens or closes a group of changes
// that undo and redo take back together.
struct UndoEntry {
    enum class Kind : std::uint8_t { inserted, deleted, overwritten, groupStart, groupEnd };

    Kind kind = Kind::inserted;
    Position position = 0;
    std::string text;  // empty for markers

    bool isMarker() const { return kind == Kind::groupStart || kind == Kind::groupEnd; }
    // The bytes of the text the change covers.
    Position length() const
    {
        const auto stored = static_cast<Position>(text.size());
        return kind == Kind::overwritten ? stored / 2 : stored;
    }
    // Of an overwrite: the bytes before and after it.
    std::string_view before() const { return std::string_view(text).substr(0, static_cast<std::size_t>(length())); }
    std::string_view after() const { return std::string_view(text).substr(static_cast<std::size_t>(length())); }
};

}  // namespace zav
