#pragma once

#include <string>

namespace zav {

// How the section browser finds a section: a search pattern and the 1-based number
// of its parenthesised sub-match whose text names the section.
struct SectionDef {
    std::string pattern;
    int group = 0;
};

}  // namespace zav
