#pragma once

#include "syntax/TextStyle.h"

namespace zav {

// The colours of one character of a painted or printed line. The first colouring
// pass that reaches a cell decides its colours; later passes skip coloured cells.
struct ColorCell {
    int foreground = 0;
    int background = 0;
    int fontAttributes = FontAttribute::normal;
    bool coloured = false;

    bool operator==(const ColorCell&) const = default;
};

}  // namespace zav
