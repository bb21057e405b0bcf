#pragma once

#include "buffer/Position.h"
#include "search/SearchOptions.h"
#include "search/SearchTarget.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

struct FindResult {
    bool found = false;
    TextRange match;
    // The texts of the pattern's groups (empty for a group that took no part).
    std::vector<std::string> groups;
};

// Looks for the text in the target's buffer: in its marked block with "s", else
// in all of it; from the cursor, or with "d" (unless repeating) from the scope's
// start (its end backwards). A forward literal search with "a" wraps round once.
// A hit puts the cursor after the match (before it, backwards) and marks it; no
// hit shows string 162 and changes nothing. A pattern ("g") is searched forwards
// only, whatever "b" says; an invalid pattern or hexadecimal text finds nothing.
FindResult findText(SearchTarget& target, std::string_view text, const SearchOptions& options, bool repeat = false);

struct ReplaceResult {
    int count = 0;       // replacements made
    bool found = false;  // at least one occurrence was found
    // ReplaceAnswer::kReplaceInAllFiles or kSkipFile when a multi-file replace was
    // answered so, else kCancel.
    int filesAnswer = ReplaceAnswer::kCancel;
    // Where the occurrence lies at which the replace stopped because nobody could
    // be asked.
    std::optional<Position> unasked;
};

// Replaces occurrences of the text (scope and start as for findText), as one undo
// step. With "n" nothing is asked and, without "a", only the first occurrence is
// replaced; otherwise each occurrence is marked and the target asked about it. A
// forward literal replace with "a" wraps round once and ends where it began,
// never replacing inside text it inserted; one whose pattern matches empty text
// steps on by one byte after it. Every 100th replacement shows string 160; the
// end shows string 161 and puts the cursor after the last replacement.
ReplaceResult replaceText(SearchTarget& target, std::string_view text, std::string_view replacement,
                          const SearchOptions& options, bool repeat = false, bool multiFile = false);

}  // namespace zav
