#pragma once

#include "syntax/TextStyle.h"

#include <string>

namespace zav {

// An opener and its closer with their style: strings and character literals on
// one line, comments that may span lines.
struct SyntaxPair {
    TextStyle style;
    std::string open;
    std::string close;
};

}  // namespace zav
