/*
 * Reads syntax definitions through test::ReadLanguages and checks the result in two ways: dump
 * turns every language into one text line, and table-driven cases compare that line with what each
 * file should yield. The error cases expect the reader to stop at its first SyntaxFileError of
 * string number, text and line, and to keep the languages it had finished. Later tests load the
 * string table to turn errors into messages. They read files into the process-wide syntax list
 * with a recording user interface, and look languages up by name and by file extension.
 */
#include "SyntaxTestSupport.h"

#include "tests/state/RecordingUserInterface.h"
#include "state/StringTable.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace zav {
namespace {

using test::ReadLanguages;

// Returns "-" for the default colour and otherwise the value in uppercase hex with no leading
// zeros. As the cases below read it, 255,0,0 prints "FF0000" and 1,2,3 prints "10203".
std::string color(int value)
{
    if (value == kDefaultColor)
        return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    return text;
}

// A default-constructed style prints nothing, so unstyled entries show as bare words. Any other
// style prints "/foreground,background,fontAttributes"; bold on the colour 1,0,0 gives
// "/10000,-,1".
std::string styleOf(const TextStyle& style)
{
    if (style == TextStyle{})
        return {};
    return "/" + color(style.foreground) + "," + color(style.background) + "," + std::to_string(style.fontAttributes);
}

// Empty tables are skipped so each line names only what the language has. A trailing "!" marks an
// entry that demands delimiters.
void words(std::ostringstream& out, std::string_view label, const std::vector<SyntaxWord>& table)
{
    if (table.empty())
        return;
    out << ' ' << label;
    for (const SyntaxWord& word : table)
        out << ' ' << word.text << styleOf(word.style) << (word.requiresDelim ? "!" : "");
}

// Prints each pair as "open:close" followed by its style, in the table's own order.
void pairs(std::ostringstream& out, std::string_view label, const std::vector<SyntaxPair>& table)
{
    if (table.empty())
        return;
    out << ' ' << label;
    for (const SyntaxPair& pair : table)
        out << ' ' << pair.open << ':' << pair.close << styleOf(pair.style);
}

// One line per language: its name and every part the file gave it, tables in
// their sorted order.
std::string dump(const SyntaxList& list)
{
    std::ostringstream out;
    for (const Syntax* syntax : list) {
        out << syntax->name();
        if (!syntax->extensions().empty()) {
            out << " ext";
            for (const std::string& extension : syntax->extensions())
                out << ' ' << extension;
        }
        for (const SectionDef& section : syntax->sections())
            out << " section " << section.pattern << '#' << section.group;
        // Delimitors are printed only when they differ from the reader's standard set, so most
        // expected lines leave them out.
        if (syntax->delimitors() != test::kStandardDelimitors)
            out << " delim[" << syntax->delimitors() << ']';
        if (syntax->hasLiteral())
            out << " literal " << syntax->literal();
        if (syntax->caseInsensitive())
            out << " ci";
        words(out, "kw", syntax->keywords());
        words(out, "prefix", syntax->prefixKeywords());
        words(out, "eolword", syntax->eolwords());
        words(out, "eolcomment", syntax->eolcomments());
        words(out, "previous", syntax->previouswords());
        words(out, "grep", syntax->greps());
        pairs(out, "pair", syntax->pairs());
        pairs(out, "mlpair", syntax->multilinepairs());
        pairs(out, "mlcomment", syntax->multilinecomments());
        // Both maxima are printed together once either is above zero, as "max eolword,multiline".
        if (syntax->maxEolwordLength() > 0 || syntax->maxMultilineLength() > 0)
            out << " max " << syntax->maxEolwordLength() << ',' << syntax->maxMultilineLength();
        out << '\n';
    }
    return out.str();
}

// Holds a title for SCOPED_TRACE, the syntax text to read, and the dump expected from it.
struct ReadCase {
    const char* title;
    const char* file;
    const char* languages;
};

TEST(SyntaxReaderTest, ReadsStatementsIntoSortedLanguages)
{
    // Traced numbers: r,g,b prints as r*65536+g*256+b, so 0,0,255 is FF. Bold adds 1, italic 2 and
    // underscore 4, so all three give 7 and "bold, normal, italic" leaves 2. "0x1F" reads as 0, so
    // 0x1F,1,2 prints 102. "max 6,4" is the length of "remark" and of "***)".
    const ReadCase cases[] = {
        {"empty file", "", ""},
        {"comments only", "// nothing here\n", ""},
        {"extensions and keywords, sorted", "name = \"C\" extensions = .c, \".h\" keyword = while, if, else",
         "C ext .c .h kw else if while\n"},
        {"case-insensitive order ignores case",
         "name = \"S\" set caseinsensitive = yes keyword = b, B_, a", "S ci kw a b B_\n"},
        {"byte order otherwise", "name = \"S\" keyword = b, B_, a", "S kw B_ a b\n"},
        {"named and numbered colours",
         "define color red = 255,0,0\nname = \"X\"\nset foreground = red\nkeyword = k\n"
         "set foreground = 0,0,255 set background = 1,2,3\nkeyword = m",
         "X kw k/FF0000,-,0 m/FF,10203,0\n"},
        {"default colour resets", "name = \"X\" set foreground = 1,2,3 set foreground = default keyword = k",
         "X kw k\n"},
        {"first definition of a colour counts",
         "define color c = 1,0,0 define color c = 2,0,0 name = \"X\" set foreground = c keyword = k",
         "X kw k/10000,-,0\n"},
        {"numbers read as their decimal prefix", "name = \"X\" set foreground = 0x1F, 1, 2 keyword = k",
         "X kw k/102,-,0\n"},
        {"style and delimiter demand carry over to the next language",
         "name = \"A\" set foreground = 1,0,0 set fontattribute = bold set requiresDelim = yes keyword = a\n"
         "name = \"B\" keyword = b",
         "A kw a/10000,-,1!\nB kw b/10000,-,1!\n"},
        {"extensions cancel an earlier delimiter demand",
         "name = \"A\" set requiresDelimEnd = yes extensions = .a keyword = a set requiresDelim = yes eolword = e",
         "A ext .a kw a eolword e! max 1,0\n"},
        {"sections cancel it too", "name = \"A\" set requiresDelim = yes sections = \"f(x)\", 1 grep = g",
         "A section f(x)#1 grep g\n"},
        {"requiresDelimFront chooses the table; each language starts with yes",
         "name = \"A\" set requiresDelimFront = no keyword = p set requiresDelimFront = yes keyword = k\n"
         "name = \"B\" keyword = b",
         "A kw k prefix p\nB kw b\n"},
        {"normal resets the font attributes at its place",
         "name = \"A\" set fontattribute = bold, normal, italic keyword = k", "A kw k/-,-,2\n"},
        {"every font attribute", "name = \"A\" set fontattribute = underscore, italic, bold keyword = k",
         "A kw k/-,-,7\n"},
        {"own delimitors replace the standard ones", "name = \"A\" delimitors = \"abc\" delimitors = \"xy\"",
         "A delim[xy \t]\n"},
        {"literal, and escapes in strings", "name = \"A\" literal = \"\\\\\" pair = \"\\\"\" : \"\\\"\"",
         "A literal \\ pair \":\"\n"},
        {"pairs sorted by opener",
         "name = \"A\" pair = \"'\" : \"'\", \"\\\"\" : \"\\\"\" multilinepair = b:c, a:d",
         "A pair \":\" ':' mlpair a:d b:c\n"},
        {"longest eolword and multi-line opener or closer",
         "name = \"A\" eolword = rem, remark multilinecomment = \"/*\" : \"*/\", \"(*\" : \"***)\"",
         "A eolword rem remark mlcomment (*:***) /*:*/ max 6,4\n"},
        {"eolcomments sorted by bytes even when case-insensitive",
         "name = \"A\" set caseinsensitive = yes eolcomment = rem, REM previousword = b, A",
         "A ci eolcomment REM rem previous A b\n"},
        {"sections in file order", "name = \"A\" sections = \"^def (:i+)\", 1, \"class (:i+)\", \"2x\"",
         "A section ^def (:i+)#1 section class (:i+)#2\n"},
        {"languages sorted by name; a second one of a name comes first",
         "name = \"b\" keyword = first name = \"a\" name = \"b\" keyword = second",
         "a\nb kw second\nb kw first\n"},
        {"a comma at the very end of the file ends the list", "name = \"A\" keyword = a,", "A kw a\n"},
        {"define may come before the first language", "define color x = 0,0,1 name = \"A\"", "A\n"},
    };
    // Each case reads into a fresh ReadLanguages, so anything carried from one language to the
    // next stays within one file.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.title);
        ReadLanguages read(c.file);
        EXPECT_EQ(read.error, std::nullopt);
        // The dump also checks order. Byte order puts "B_" before "a", and the double quote (0x22)
        // sorts before the single quote (0x27). A second language named "b" is listed before the
        // first one of that name.
        EXPECT_EQ(dump(read.list), c.languages);
    }
}

// Pairs a syntax text with the expected SyntaxFileError and the dump of the languages still in the
// list after it.
struct ErrorCase {
    const char* file;
    SyntaxFileError error;
    const char* languagesLeft;
};

TEST(SyntaxReaderTest, StopsAtTheFirstErrorKeepingFinishedLanguages)
{
    const ErrorCase cases[] = {
        {"name \"C\"", {14, "name", 1}, ""},
        {"name = C", {59, "name", 1}, ""},
        {"\n\nfoo", {15, "foo", 3}, ""},
        {"name = \"A\" color", {15, "color", 1}, ""},
        {"name = \"A\"\n\"text\"", {15, "text", 2}, ""},
        {"define colour x = 1,2,3", {16, "colour", 1}, ""},
        {"define color \"x\" = 1,2,3", {17, "x", 1}, ""},
        {"define color x 1,2,3", {14, "define", 1}, ""},
        {"define color x = 1,\ny,3", {18, "y", 2}, ""},
        {"define color x = 1 2 3", {19, "", 1}, ""},
        {"\nkeyword = a", {20, "", 2}, ""},
        {"name = \"A\"\nset caseinsensitive =\nmaybe", {21, "", 3}, ""},
        {"name = \"A\" set\ncolour = 1", {22, "", 2}, ""},
        {"name = \"A\" set foreground\n1,2,3", {14, "set", 1}, ""},
        {"name = \"A\" set requiresDelimFront no", {15, "requiresDelimFront", 1}, ""},
        {"name = \"A\" set foreground = red", {24, "red", 1}, ""},
        {"name = \"A\" keyword =", {25, "", 0}, ""},
        {"name = \"A\" set fontattribute =\nbold,\nheavy", {26, "heavy", 2}, ""},
        {"name = \"A\" literal = \"ab\"", {27, "", 1}, ""},
        {"name = \"A\" literal = \"\"", {27, "", 1}, ""},
        {"name = \"A\" delimitors = abc", {28, "", 1}, ""},
        {"name = \"A\" pair = \"(\"\n\")\"", {29, "", 1}, ""},
        {"name = \"A\" pair = \"(\"", {29, "", 1}, ""},
        {"name = \"A\" multilinecomment = \"/*\" :", {30, "", 1}, ""},
        {"name = \"\" keyword = k", {60, "", 0}, ""},
        {"name = \"A\" name = \"\" name = \"B\"", {60, "", 0}, "A\n"},
        {"extensions = .c", {61, "", 0}, ""},
        {"sections = \"x\", 1", {61, "", 0}, ""},
        {"name = \"A\" sections = \"x\"\n1", {19, "", 1}, ""},
        {"name = \"A\" sections = \"x\"\n,", {251, "sections", 2}, ""},
        {"name = \"A\"\nname = \"B\"\nname = \"C\"\nkeyword = a b", {15, "b", 4}, "A\nB\n"},
        {"name = \"A\" keyword == a", {14, "keyword", 1}, ""},
    };
    for (const ErrorCase& c : cases) {
        // PrintTo in the support header makes a failing comparison show the error as {number,
        // "text", line}.
        SCOPED_TRACE(c.file);
        ReadLanguages read(c.file);
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(dump(read.list), c.languagesLeft);
    }
}

TEST(SyntaxReaderTest, SurvivesUnterminatedStringsAndHugeLists)
{
    // The last string has no closing quote. It runs to the end of the file and reads as an empty
    // closer without an error, which is why the pair prints as a quote and a colon with nothing
    // after it.
    ReadLanguages unterminated("name = \"A\" pair = \"\\\"\" : \"");
    EXPECT_EQ(unterminated.error, std::nullopt);
    EXPECT_EQ(dump(unterminated.list), "A pair \":\n");

    // Builds one keyword statement of 100000 comma-separated entries, k0 to k99999.
    std::string huge = "name = \"A\" keyword = k0";
    for (int i = 1; i < 100000; ++i)
        huge += ", k" + std::to_string(i);
    ReadLanguages many(huge);
    ASSERT_NE(many.first(), nullptr);
    EXPECT_EQ(many.first()->keywords().size(), 100000u);
    // The last entry can still be found after the table is sorted.
    EXPECT_NE(many.first()->findKeyword("k99999"), nullptr);
}

TEST(SyntaxReaderTest, ErrorTextsComeFromTheStringTable)
{
    // describe takes its texts from this table. A line of 0 yields a message with no line number
    // in it.
    ASSERT_TRUE(loadStringTable(std::string(ZAV_SOURCE_DATA_DIR) + "english.prp"));
    EXPECT_EQ(describe({14, "name", 3}), "Missing \"=\" after \"name\" in line 3");
    EXPECT_EQ(describe({19, "", 7}), "Missing \",\" in line 7");
    EXPECT_EQ(describe({25, "", 0}), "Unexpected end of the syntax file");
    EXPECT_EQ(describe({251, "sections", 4}), "The file ends after the \",\" that follows \"sections\" in line 4");
}

TEST(SyntaxReaderTest, StartUpShowsTheFirstErrorAndKeepsWhatWasRead)
{
    ASSERT_TRUE(loadStringTable(std::string(ZAV_SOURCE_DATA_DIR) + "english.prp"));
    test::RecordingUserInterface ui;
    test::TempDirectory directory;

    // syntaxList is shared by the whole process, so counts are compared with the count before this
    // test.
    const std::size_t before = syntaxList().count();
    // A missing file and a directory both return true and show no message, and the list stays the
    // same.
    EXPECT_TRUE(readSyntaxFile(directory / "missing.syn"));
    EXPECT_TRUE(readSyntaxFile(directory.path()));  // a directory cannot be read
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(syntaxList().count(), before);

    // A syntax error returns false and shows exactly one warning, for the first error only.
    EXPECT_FALSE(readSyntaxFile(directory.write("zav.syn", "name = \"Good\" extensions = .g\nname = \"Bad\"\nfoo")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Syntax file error");
    EXPECT_EQ(ui.messages[0].text, "Unknown statement \"foo\" in line 3");
    EXPECT_EQ(ui.messages[0].type, MessageBox::kWarning);
    // Only "Good" is added. "Bad" was still being read when "foo" stopped the reader.
    EXPECT_EQ(syntaxList().count(), before + 1);
    ASSERT_NE(findSyntaxByName("Good"), nullptr);
    // The ".G" in the file name matches the extension ".g", because the extension match ignores
    // case.
    EXPECT_EQ(findSyntaxForFile("/x/y.G"), findSyntaxByName("Good"));
    EXPECT_EQ(findSyntaxByName("Bad"), nullptr);
}

TEST(SyntaxListTest, FindsLanguagesByNameAndByExtension)
{
    // Sorted by name, the list runs C, C++, Text. Their extensions .c/.C and .h/.H overlap on
    // purpose, to test which language a file gets.
    ReadLanguages read("name = \"C\" extensions = .c, .h\n"
                       "name = \"C++\" extensions = .cpp, .H\n"
                       "name = \"Text\" extensions = .txt, .C\n");
    ASSERT_EQ(read.error, std::nullopt);
    const SyntaxList& list = read.list;
    const Syntax* c = list.findByName("C");
    const Syntax* cpp = list.findByName("C++");
    ASSERT_NE(c, nullptr);
    ASSERT_NE(cpp, nullptr);
    // Lookup by name is case-sensitive, unlike lookup by extension.
    EXPECT_EQ(list.findByName("c"), nullptr);

    // "MAIN.C" matches both C and Text, and "x.H" matches both C and C++. C comes first in the
    // list, so it wins both times. "archive.tar.gz" gets nothing because no language lists ".gz".
    const std::pair<const char*, const Syntax*> files[] = {
        {"/src/main.c", c},
        {"/src/MAIN.C", c},      // extensions ignore case: the first in list order wins
        {"/src/x.H", c},
        {"/src/x.cpp", cpp},
        {"/src/x.Cpp", cpp},
        {"/src/notes.txt", list.findByName("Text")},
        {"/src.c/Makefile", nullptr},  // the only dot is in a directory name
        {"/src/Makefile", nullptr},
        {"/src/archive.tar.gz", nullptr},
        {"/src/x.", nullptr},
    };
    for (const auto& [path, expected] : files)
        EXPECT_EQ(list.findForFile(path), expected) << path;
}

}  // namespace
}  // namespace zav
