#pragma once

// The string table: every text the user sees, by number.
//
// Interface for the rest of the editor (all functions may be called from any
// thread; the table is loaded once at start-up and then only read):
//   loadStringTable(path)        start-up: reads english.prp; on a bad line shows
//                                the "Strings properties error" box and returns false
//   lookupString(n)              the text of string n; "n not found" outside 1..count
//   formatString(n, {args...})   string n formatted with its %d/%s/%c arguments
//                                through the checked formatter of TextFormat.h
//   setStringTable(table)        installs a table built in memory (tests, batch runs)

#include "state/TextFormat.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

// The file's name in the program directory.
inline constexpr std::string_view kStringTableFileName = "english.prp";

// One text of the string table.
struct PropString {
    std::string text;
};

// An immutable list of texts numbered from 1.
//
// File format: one entry per line, "N: text" where N is the line's own number
// (counted from 1), then a colon, one more character (a space by convention) and
// the text to the end of the line; trailing carriage returns and line feeds are
// dropped. Lines are read in pieces of at most 999 bytes, as into a buffer of 1000
// characters, so a longer line continues as a further line, which then fails the
// numbering. The number is read like atoi (blanks, a sign, digits, up to the first
// other character). A line without a colon is numbered by the whole line and has an
// empty text, as has one whose colon is its last or next-to-last character. A zero
// byte ends a line's text.
class StringTable {
public:
    static constexpr std::size_t kLineBufferSize = 1000;

    StringTable() = default;
    explicit StringTable(std::vector<PropString> entries) : entries_(std::move(entries)) {}

    // The table in contents; nothing when a line is out of number, and then
    // errorLine holds that line's number.
    static std::optional<StringTable> parse(std::string_view contents, int& errorLine);

    std::size_t count() const { return entries_.size(); }
    // The text of string number (1 .. count), else null.
    const std::string* find(int number) const;

private:
    std::vector<PropString> entries_;
};

// Loads the process's string table from a file. On failure (the file cannot be
// read: line 1; a line out of number: that line) shows a warning box titled
// "Strings properties error" with "string properties error at line %d" and
// returns false; the table is then left as it was.
bool loadStringTable(const std::string& path);

// Replaces the process's string table.
void setStringTable(StringTable table);

// The text of string number, or "%d not found" formatted with the number. The
// result is the caller's own copy.
std::string lookupString(int number);

// lookupString(number) formatted with the arguments (see formatText).
std::string formatString(int number, std::initializer_list<TextArgument> arguments);

}  // namespace zav
