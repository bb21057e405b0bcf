/*
 * Checks how LineColorizer colours the cells of one line, given a language, the line's start in
 * the text and a RegionList of multi-line comments. Most tests read the small language in
 * kLanguage, whose colours are the foregrounds 1 to 5. They go through paint, which adds the
 * painter's extra cell, runs computeRuns, and shows each cell as a letter by indexing kLetters
 * with its foreground. Other tests read their own language text to check styles with their own
 * colours and font attributes, grep groups, case-insensitive keywords, and keywords that need no
 * delimitor in front.
 */
#include "SyntaxTestSupport.h"

#include "syntax/LineColorizer.h"
#include "syntax/RegionList.h"
#include "syntax/TextSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace zav {
namespace {

using test::ReadLanguages;

// Foreground colours 1 to 6 stand for the kinds of entries; the cells are shown by
// these letters, '.' for the view's default colour.
constexpr DefaultColors kDefaults{0x111111, 0xFFFFFF};
// A letter's index is the foreground value: "0,0,1" gives foreground 1, shown as 'k', and "0,0,6"
// gives 6, shown as 'p'. Index 0 is never reached because default cells are caught first, and a
// foreground above 6 makes at() throw.
constexpr std::string_view kLetters = ".ksbcep";

// Each "define color" names a foreground from 1 to 5 by its three parts, and each "set foreground"
// applies to the entries that follow it.
constexpr const char* kLanguage = R"(
define color kw = 0,0,1
define color str = 0,0,2
define color block = 0,0,3
define color comment = 0,0,4
define color eol = 0,0,5
name = "T"
literal = "\\"
set foreground = str
pair = "\"" : "\"", "'" : "'", "@" : "@"
set foreground = comment
eolcomment = "//"
set foreground = block
multilinecomment = "/*" : "*/"
set foreground = kw
keyword = if, return, int
set foreground = eol
eolword = "#error"
)";

// Colours one line (the text is given without the painter's extra space cell,
// which is added here) and shows each cell by its letter.
std::string paint(const Syntax& syntax, std::string_view text, Position lineStart = 0,
                  const RegionList& regions = {}, ColorDevice device = ColorDevice::screen,
                  std::string* attributes = nullptr)
{
    // The extra space cell is added here, so callers pass only the text and every result is one
    // letter longer.
    const std::string line = std::string(text) + ' ';
    std::vector<ColorCell> cells(line.size());
    // With the default empty region list, no cell is taken to lie in a multi-line comment.
    LineColorizer(syntax, device, kDefaults).computeRuns(regions, lineStart, line, cells);
    std::string letters;
    for (const ColorCell& cell : cells) {
        // coloured must be set exactly when a cell's foreground differs from the default or the
        // cell carries font attributes.
        EXPECT_EQ(cell.coloured, cell.foreground != kDefaults.foreground || cell.fontAttributes != 0);
        // None of these languages sets a background, so every cell keeps the default one.
        EXPECT_EQ(cell.background, kDefaults.background);
        letters += cell.foreground == kDefaults.foreground ? '.'
                                                           : kLetters.at(static_cast<std::size_t>(cell.foreground));
        // One digit per cell, giving the numeric value of its font attributes.
        if (attributes)
            *attributes += static_cast<char>('0' + cell.fontAttributes);
    }
    return letters;
}

struct LineCase {
    const char* title;
    const char* line;
    const char* colours;
};

TEST(LineColorizerTest, ColoursALineByItsOwnText)
{
    ReadLanguages read(kLanguage);
    ASSERT_EQ(read.error, std::nullopt);
    const Syntax& syntax = *read.first();
    // Each expected row is one longer than its line: "if (x) return 1;" has 16 characters and 17
    // letters. In "@ab@if int", "if" touches the string's closing '@' and stays plain, while "int"
    // is found.
    const LineCase cases[] = {
        {"keywords between delimitors", "if (x) return 1;", "kk.....kkkkkk...."},
        {"an escaped quote stays inside the string; a comment opener there is text",
         "s = \"a\\\"b // c\"; // d", "....sssssssssss..ccccc"},
        {"an unclosed string runs to the line's end", "s = \"abc", "....sssss"},
        {"a keyword glued to a word character is no keyword; before a parenthesis it is", "if_x if(",
         ".....kk.."},
        {"a word that touches a coloured cell is not looked up", "@ab@if int", "ssss...kkk."},
        {"an eolword colours to the end, over later passes but not over strings", "#error if \"x\"",
         "eeeeeeeeeessse"},
        {"after an end-of-line comment no word is looked up", "x // if", "..cccccc"},
        {"a string after a comment opener is comment", "// \"if\"", "cccccccc"},
        {"the escape character hides the character after it", "'\\'' int", "ssss.kkk."},
        {"an empty line has its extra cell only", "", "."},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(paint(syntax, c.line), c.colours) << c.title << ": " << c.line;
}

TEST(LineColorizerTest, MultiLineCommentsColourFromTheRegionList)
{
    ReadLanguages read(kLanguage);
    const Syntax& syntax = *read.first();
    const std::string text = "a /* b\nc */ if\nx = \"/*\"; if\nint /* open\nstill";
    StringTextSource source(text);
    RegionList regions;
    regions.build(syntax, source);
    ASSERT_EQ(regions.count(), 2u);
    EXPECT_EQ(regions.at(0).start, 2);
    EXPECT_EQ(regions.at(0).end(), 11);
    EXPECT_EQ(regions.at(1).start, 32);
    // An unclosed region has its closer at the text's end with length 0.
    EXPECT_EQ(regions.at(1).closeStart, static_cast<Position>(text.size()));
    EXPECT_EQ(regions.at(1).closeLength, 0);

    EXPECT_EQ(paint(syntax, "a /* b", 0, regions), "..bbbbb");  // the comment holds the line break
    EXPECT_EQ(paint(syntax, "c */ if", 7, regions), "bbbb.kk.");
    EXPECT_EQ(paint(syntax, "x = \"/*\"; if", 15, regions), "....ssss..kk.");
    EXPECT_EQ(paint(syntax, "int /* open", 28, regions), "kkk.bbbbbbbb");
    EXPECT_EQ(paint(syntax, "still", 40, regions), "bbbbb.");  // the extra cell lies past the text
}

TEST(LineColorizerTest, PrinterAddsItalicToCommentsAndBoldToKeywords)
{
    ReadLanguages read(kLanguage);
    const Syntax& syntax = *read.first();
    // The text has 17 characters, so there are 18 cells: the block comment covers 0 to 4, "int"
    // covers 6 to 8, and the line comment covers 13 through the extra cell.
    const std::string text = "/*c*/ int x; // y";
    StringTextSource source(text);
    RegionList regions;
    regions.build(syntax, source);
    std::string attributes;
    EXPECT_EQ(paint(syntax, text, 0, regions, ColorDevice::printer, &attributes), "bbbbb.kkk....ccccc");
    // On the printer, block and line comment cells carry 2, keyword cells carry 1, and every other
    // cell carries 0.
    EXPECT_EQ(attributes, "222220111000022222");
    attributes.clear();
    paint(syntax, text, 0, regions, ColorDevice::screen, &attributes);
    // On the screen no attribute is added to any cell.
    EXPECT_EQ(attributes, "000000000000000000");
}

TEST(LineColorizerTest, StylesUseTheirOwnColoursAndAttributes)
{
    ReadLanguages read("name = \"X\" set foreground = 1,2,3 set background = 4,5,6 set fontattribute = bold\n"
                       "keyword = k set foreground = default set background = default set fontattribute = italic\n"
                       "keyword = d");
    const Syntax& syntax = *read.first();
    // The text "k d " already holds the extra cell, so exactly four cells are filled.
    std::vector<ColorCell> cells(4);
    LineColorizer(syntax, ColorDevice::screen, kDefaults).computeRuns({}, 0, "k d ", cells);
    // The triples "1,2,3" and "4,5,6" become 0x010203 and 0x040506.
    EXPECT_EQ(cells[0], (ColorCell{0x010203, 0x040506, FontAttribute::bold, true}));
    // The space between the words takes the defaults and is not marked as coloured.
    EXPECT_EQ(cells[1], (ColorCell{kDefaults.foreground, kDefaults.background, 0, false}));
    // "d" keeps the default colours but counts as coloured because it carries italic.
    EXPECT_EQ(cells[2], (ColorCell{kDefaults.foreground, kDefaults.background, FontAttribute::italic, true}));
}

TEST(LineColorizerTest, PatternsColourTheirGroups)
{
    // The first "set foreground" applies to all three grep patterns; only "(int)" comes after
    // requiresDelim is set, so only its matches need delimitors at both edges.
    ReadLanguages read("name = \"G\" set foreground = 0,0,6\n"
                       "grep = \"def (:i+)\", \"[0-9]+\", \"(x*)\"\n"
                       "set requiresDelim = yes grep = \"(int)\"\n"
                       "set foreground = 0,0,2 pair = \"'\" : \"'\"");
    ASSERT_EQ(read.error, std::nullopt);
    const Syntax& syntax = *read.first();
    // "def f; def g" has 12 characters; only the cells of group 1, at 4 and 11, take 'p', and "def
    // " stays plain.
    const LineCase cases[] = {
        {"the group of every match, not the whole match", "def f; def g", "....p......p."},
        {"a pattern without a group colours nothing", "x = 42", "p......"},
        {"a delimiter demand keeps matches inside words out", "int print int_ (int)", "ppp.............ppp.."},
        {"strings were coloured before", "'def f' def h", "sssssss.....p."},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(paint(syntax, c.line), c.colours) << c.title << ": " << c.line;
}

TEST(LineColorizerTest, CaseInsensitiveLanguagesFindKeywordsInAnyCase)
{
    ReadLanguages read("name = \"SQL\" set caseinsensitive = yes set foreground = 0,0,1 keyword = select, from\n"
                       "set foreground = 0,0,5 eolword = rem");
    const Syntax& syntax = *read.first();
    // "FrOm" is found even though the keyword is written "from".
    EXPECT_EQ(paint(syntax, "SELECT a FrOm b"), "kkkkkk...kkkk...");
    // The eolword colours "Rem note" together with the extra cell, nine cells in all.
    EXPECT_EQ(paint(syntax, "Rem note"), "eeeeeeeee");
}

TEST(LineColorizerTest, PrefixKeywordsColourWhereverTheyStand)
{
    // With requiresDelimFront set to no, a keyword needs no delimitor before it, so it can start
    // inside a word.
    ReadLanguages read("name = \"P\" set requiresDelimFront = no set foreground = 0,0,6\n"
                       "keyword = \"#\", \"#include\", \"$\"\n"
                       "set requiresDelim = yes set foreground = 0,0,1 keyword = a, aa, ab\n"
                       "set foreground = 0,0,4 eolcomment = \"--\"");
    const Syntax& syntax = *read.first();
    // In "a ab abc aa+", "abc" gets no colour because no delimitor follows "ab" there, while "aa"
    // before '+' does.
    const LineCase cases[] = {
        {"the longest prefix wins", "#include <x>", "pppppppp.....",},
        {"a shorter one where the longer does not stand", "#define", "p.......",},
        {"inside words too", "x$y $$", ".p..pp.",},
        {"a prefix with a delimiter demand needs one after it", "a ab abc aa+", "k.kk.....kk..",},
        {"not inside an end-of-line comment", "$ -- $", "p.ccccc",},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(paint(syntax, c.line), c.colours) << c.title << ": " << c.line;

    // "a" sorts before "aa" and "ab", which both sort before "a}": a search for the
    // text that only follows the sort order would pass "a" by.
    ReadLanguages neighbours("name = \"Q\" set requiresDelimFront = no set requiresDelim = yes\n"
                             "set foreground = 0,0,1 keyword = a, aa, ab");
    // In "a}" only the 'a' is coloured; '}' and the extra cell stay plain.
    EXPECT_EQ(paint(*neighbours.first(), "a}"), "k..");
}

}  // namespace
}  // namespace zav
