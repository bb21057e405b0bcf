#pragma once

#include <string>
#include <string_view>

namespace zav {

// The letters of a find or replace command's options string. Letters may come in
// any order and any number of times; other characters are ignored, so a string
// of any length means what its letters say.
struct SearchOptions {
    bool fromStart = false;    // d: begin at the scope's start (its end backwards)
    bool backward = false;     // b: search backwards (literal texts only)
    bool inBlock = false;      // s: the scope is the marked block
    bool ignoreCase = false;   // u
    bool wholeWords = false;   // w: delimitors (or the buffer's edges) around a match
    bool pattern = false;      // g: the text is a pattern
    bool hex = false;          // h: the texts are written in hexadecimal
    bool again = false;        // a: find wraps once; replace goes on after each one
    bool noPrompt = false;     // n: replace without asking
    bool recursive = false;    // r: multi-file commands descend into directories

    static SearchOptions parse(std::string_view letters);
    // Each letter that is set, once, in the order "dbsuwghanr": at most ten
    // letters, the form in which the last operation is remembered.
    std::string letters() const;

    friend bool operator==(const SearchOptions&, const SearchOptions&) = default;
};

}  // namespace zav
