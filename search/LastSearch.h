#pragma once

#include <string>

namespace zav {

// The last find or replace, which repeatFind does again. One for the process.
struct LastSearch {
    enum class Kind { none, find, replace };
    Kind kind = Kind::none;
    std::string options;  // the letters that were set (SearchOptions::letters)
    std::string text;
    std::string replacement;
};

LastSearch lastSearch();
void rememberSearch(LastSearch search);

}  // namespace zav
