#pragma once

#include "buffer/Position.h"
#include "search/GrepMatch.h"

#include <bitset>
#include <functional>
#include <optional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

class GrepSyntax;
class TextBuffer;

// How a pattern is used. caseSensitive and wrap are kept for the callers; the
// engine always compares bytes exactly and never wraps.
struct GrepOptions {
    // The bytes that may stand around a match when requiresDelim is set.
    std::string delimitors;
    bool caseSensitive = true;
    // A match counts only when the byte before it (if any) and the byte after it
    // (unless it ends at the end of the range) are delimitors.
    bool requiresDelim = false;
    bool wrap = false;
};

// A compiled pattern of the editor's own pattern language, ready to search a
// string or a buffer, and the group ranges of its last match.
//
// Patterns, read from left to right:
//   text        a literal run; "\c" makes c literal
//   \xHH \DDD   one byte, in hexadecimal or decimal (modulo 256)
//   .           any byte, a line break included
//   [abc] [^a-z] [:n]   a class, negated with "^"; "a-z" ranges, "\c" escapes
//   :a :l :u :n :m :i :s   named classes: letters, lower, upper, digits, letters
//               and digits, those and bytes 128-255, blank and tab
//   ^  $        beginning of line; end of line, which consumes "\n" or "\r\n"
//   (...)       a group, numbered from 0 in the order of the "("
//   x* x+       repetition of the element before (of the last byte of a run)
//   a|b         everything before or everything after, to the end of the group
//
// A pattern that cannot be compiled gives a search object without root, which
// never finds anything. Searching is not thread-safe: one object, one thread.
class GrepSearch {
public:
    // Groups and alternatives may nest this deep; deeper patterns are invalid.
    static constexpr int kMaxNesting = 200;

    static GrepSearch compile(std::string_view pattern, GrepOptions options = {});

    GrepSearch(GrepSearch&&) noexcept;
    GrepSearch& operator=(GrepSearch&&) noexcept;
    ~GrepSearch();

    // False for an invalid pattern.
    bool valid() const { return root_ != nullptr; }
    const GrepSyntax* root() const { return root_.get(); }
    int groupCount() const { return static_cast<int>(subMatches_.size()); }
    const GrepOptions& options() const { return options_; }

    // Looks for the first match that begins at or after start and below end. On
    // success start and end hold the match's range and subMatches() the group
    // ranges (absolute positions); otherwise both stay as they were.
    bool search(std::string_view text, Position& start, Position& end);
    // The same over a buffer, read through a read (or write) slot that the
    // calling thread holds. end is cut to the buffer's size.
    bool search(TextBuffer& buffer, int slot, Position& start, Position& end);

    // The ranges of the groups of the last successful search.
    const std::vector<SubMatch>& subMatches() const { return subMatches_; }

    // Asked now and then during a search; true stops the search, which then
    // reports no match (Escape in the editor aborts the running script).
    void setAbortCheck(std::function<bool()> check) { abortCheck_ = std::move(check); }
    // Whether the last search was stopped before it finished: aborted, or too
    // deeply nested for the stack.
    bool stopped() const { return stopped_; }

    // The compiled chain in the diagnostic format.
    void dump(std::ostream& out) const;
    std::string dump() const;

private:
    GrepSearch(std::unique_ptr<GrepSyntax> root, int groupCount, GrepOptions options);
    bool run(GrepMatch& match, Position& start, Position& end);
    bool isDelimitor(unsigned char byte) const;
    // The first start after a failed one that may still match.
    Position nextStart(GrepMatch& match, Position failed, Position result) const;

    std::unique_ptr<GrepSyntax> root_;
    std::vector<SubMatch> subMatches_;
    GrepOptions options_;
    std::function<bool()> abortCheck_;
    bool stopped_ = false;
    // When the pattern begins with a repetition of one byte of a set: the set.
    // A start that fails inside a run of such bytes rules out the rest of the
    // run, whose starts could only try a subset of the same continuations; with
    // "+" a start must also be such a byte.
    std::optional<std::bitset<256>> leadingRun_;
    bool leadingNeedsOne_ = false;
};

}  // namespace zav
