#pragma once

#include "buffer/Position.h"

namespace zav {

// Follows the cursor of a text view from line to line (the section browser does).
// Told on the thread that moved the cursor, while the view holds its own lock:
// the listener must not call back into the view.
class ALineMoveListener {
public:
    virtual ~ALineMoveListener() = default;
    virtual void lineMoved(Position oldLine, Position newLine, Position lineStart, Position lineEnd) = 0;
};

}  // namespace zav
