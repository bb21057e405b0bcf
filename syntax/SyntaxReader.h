#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zav {

class SyntaxList;

// The file's name in the program directory.
inline constexpr std::string_view kSyntaxFileName = "zav.syn";

// The first fault of a syntax file: the number of its text in the string table
// and the values that text is formatted with (a token's text, when the message
// names one, and a line; line 0 where no line fits).
struct SyntaxFileError {
    int stringNumber = 0;
    std::string text;
    int line = 0;

    bool operator==(const SyntaxFileError&) const = default;
};

// Reads the syntax file's statements into languages. The reader's style state
// (colours, font attributes, the delimiter demand of new word entries) carries over
// from one language to the next, as the file's authors expect; only "extensions"
// and "sections" reset the delimiter demand.
//
// Reading stops at the first error: the language being defined is dropped, the
// languages finished before it stay in the list.
class SyntaxReader {
public:
    // Languages without delimitors of their own get standardDelimitors.
    SyntaxReader(SyntaxList& languages, std::string standardDelimitors);

    // Reads one file's text; the first error, or nothing.
    std::optional<SyntaxFileError> read(std::string_view contents);

private:
    SyntaxList& languages_;
    std::string standardDelimitors_;
};

// The message text of an error (its string formatted with its values).
std::string describe(const SyntaxFileError& error);

// Start-up: reads the file at path into the process's languages (syntaxList()),
// with the standarddelim setting as the default delimitors. The first error is
// shown as a warning titled with string 13. A file that is missing or cannot be
// read leaves the list empty without a message. False when an error was shown.
bool readSyntaxFile(const std::string& path);

}  // namespace zav
