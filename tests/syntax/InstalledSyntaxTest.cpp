/*
 * Checks the syntax definitions file installed next to the program. The suite reads it once into a
 * shared ReadLanguages, and each test asks that list for languages by name or by file name. The
 * tests check that the file loads without an error message, that file names map to the right
 * languages, and that every section and grep pattern compiles with the language's delimitors. They
 * also check that section patterns pick out the expected names and that each language's sample
 * colours as expected. Colouring goes through paintText, which builds one RegionList for the whole
 * text, runs LineColorizer on each line as the painter does, and turns each cell's foreground into
 * a letter.
 */
#include "SyntaxTestSupport.h"

#include "platform/FileContents.h"
#include "search/GrepSearch.h"
#include "syntax/LineColorizer.h"
#include "syntax/RegionList.h"
#include "syntax/TextSource.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace zav {
namespace {

// The syntax file as installed next to the program.
class InstalledSyntaxTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so the file is read and parsed a single time for
    // every test in the suite.
    static void SetUpTestSuite()
    {
        // The program directory macro is joined to the file name with no separator, so it has to
        // end with one; 1 << 20 (1048576) is passed as readFileContents' second argument.
        const auto contents = platform::readFileContents(std::string(ZAV_PROGRAM_DIR) + "zav.syn", 1 << 20);
        // On failure the assertion returns from this function before read_ is set, so read_ stays
        // null.
        ASSERT_TRUE(contents.has_value());
        // The parsed languages are owned through this raw pointer and freed in TearDownTestSuite.
        read_ = new test::ReadLanguages(*contents);
    }
    static void TearDownTestSuite()
    {
        delete read_;
        // Cleared so that no pointer to freed memory is left between runs of the suite.
        read_ = nullptr;
    }

    // Returns null when no language has that name, so the tests assert against null before using
    // the result.
    static const Syntax* language(std::string_view name) { return read_->list.findByName(name); }

    static test::ReadLanguages* read_;
};

test::ReadLanguages* InstalledSyntaxTest::read_ = nullptr;

// The scheme's colours by letter; '.' is the view's default colour.
const std::map<int, char> kLetters = {
    {0x003399, 'k'}, {0x007070, 't'}, {0xA31515, 's'}, {0x985000, 'n'}, {0x800080, 'p'},
    {0x5C805C, 'c'}, {0x804000, 'a'}, {0x007800, '+'}, {0xB40000, '-'},
};
// The default foreground is a value that is not in kLetters, so a cell left at the default prints
// '.' and never a letter.
constexpr DefaultColors kDefaults{0x010101, 0xFFFFFF};

// Colours a whole text line by line, the way the painter does (regions of the
// whole text, then each line with one extra space cell), one letter per cell.
std::string paintText(const Syntax& syntax, const std::string& text)
{
    StringTextSource source(text);
    RegionList regions;
    // Regions are built once over the whole text, not per line, so a multi-line comment opened on
    // one line still colours the lines after it.
    regions.build(syntax, source);
    std::ostringstream out;
    std::size_t lineStart = 0;
    // Using <= lets the text's end start one more line: a text ending in '\n' gives a last empty
    // line, and an empty text gives one line, each shown at least by its extra cell. For "a\nb"
    // the lines are "a" at 0 and "b" at 2, and the loop stops when lineStart reaches 4.
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        // The appended space is the painter's extra cell, so every row of letters is one longer
        // than its line of text.
        const std::string line = text.substr(lineStart, lineEnd - lineStart) + ' ';
        std::vector<ColorCell> cells(line.size());
        // Passing the line's start within the whole text lets the colorizer match this line
        // against the text-wide regions.
        LineColorizer(syntax, ColorDevice::screen, kDefaults)
            .computeRuns(regions, static_cast<Position>(lineStart), line, cells);
        for (const ColorCell& cell : cells) {
            const auto letter = kLetters.find(cell.foreground);
            // A foreground that is neither the default nor in kLetters prints '?', so an
            // unexpected colour shows in the failing output instead of matching by chance.
            out << (cell.foreground == kDefaults.foreground ? '.' : letter == kLetters.end() ? '?' : letter->second);
        }
        out << '\n';
        // Skips the line break; after the last line lineEnd is the text's size, so lineStart
        // passes it and the loop ends.
        lineStart = lineEnd + 1;
    }
    return out.str();
}

TEST_F(InstalledSyntaxTest, ReadsWithoutAMessage)
{
    EXPECT_EQ(read_->error, std::nullopt);
    // At least 25 languages must be read, a lower bound on how many the file defines.
    EXPECT_GE(read_->list.count(), 25u);
}

TEST_F(InstalledSyntaxTest, KnowsTheCommonLanguagesByTheirFileNames)
{
    // The table includes an upper-case extension ("util.H" finds C) and file types that share one
    // language ("app.ts" finds JavaScript, "pom.xml" finds HTML).
    const std::pair<const char*, const char*> files[] = {
        {"main.c", "C"},           {"util.H", "C"},         {"view.cpp", "C++"},      {"view.hpp", "C++"},
        {"Program.cs", "C#"},      {"Main.java", "Java"},    {"app.js", "JavaScript"}, {"app.ts", "JavaScript"},
        {"tool.py", "Python"},     {"main.go", "Go"},        {"lib.rs", "Rust"},       {"index.php", "PHP"},
        {"run.pl", "Perl"},        {"app.rb", "Ruby"},       {"init.lua", "Lua"},      {"build.sh", "Shell script"},
        {"rules.mk", "Makefile"},  {"zav.cmake", "CMake"},   {"page.html", "HTML"},    {"pom.xml", "HTML"},
        {"site.css", "CSS"},       {"schema.sql", "SQL"},    {"data.json", "JSON"},    {"ci.yaml", "YAML"},
        {"setup.ini", "INI and properties"},                 {"app.properties", "INI and properties"},
        {"README.md", "Markdown"}, {"fix.patch", "Diff"},    {"startup.z", "Z"},
        {"english.prp", "Zav string table"},
        {"zav.syn", "Zav syntax definitions"},
    };
    for (const auto& [file, name] : files) {
        // Each name is looked up inside a full path, so the match has to work on paths and not
        // only on bare names.
        const Syntax* syntax = read_->list.findForFile(std::string("/home/user/") + file);
        // ASSERT stops the test at the first unknown file, since the next line dereferences
        // syntax.
        ASSERT_NE(syntax, nullptr) << file;
        EXPECT_EQ(syntax->name(), name) << file;
    }
}

TEST_F(InstalledSyntaxTest, SectionPatternsCompile)
{
    for (const Syntax* syntax : read_->list) {
        for (const SectionDef& section : syntax->sections()) {
            // Patterns are compiled with the language's own delimitors, the same way sectionName
            // compiles them.
            const GrepSearch pattern = GrepSearch::compile(section.pattern, {syntax->delimitors()});
            EXPECT_TRUE(pattern.valid()) << syntax->name() << ": " << section.pattern;
            // The group number counts from 1 and must name an existing group, because sectionName
            // reads subMatches at group - 1.
            EXPECT_GE(section.group, 1) << syntax->name() << ": " << section.pattern;
            EXPECT_LE(section.group, pattern.groupCount()) << syntax->name() << ": " << section.pattern;
        }
        for (const SyntaxWord& grep : syntax->greps()) {
            // Grep patterns only have to compile here; their groups are not checked.
            EXPECT_TRUE(GrepSearch::compile(grep.text, {syntax->delimitors()}).valid())
                << syntax->name() << ": " << grep.text;
        }
    }
}

// The name the first matching section pattern of a language finds in a text.
std::string sectionName(const Syntax& syntax, std::string_view text)
{
    // Sections are tried in their order in the language, and the first pattern that matches
    // anywhere in the text decides the name.
    for (const SectionDef& section : syntax.sections()) {
        GrepSearch pattern = GrepSearch::compile(section.pattern, {syntax.delimitors()});
        Position start = 0;
        Position end = static_cast<Position>(text.size());
        // The search covers the whole text, from 0 to its size.
        if (pattern.search(text, start, end)) {
            // Group numbers count from 1 and subMatches from 0; at() throws if the group is
            // missing, which fails the test.
            const SubMatch& group = pattern.subMatches().at(static_cast<std::size_t>(section.group - 1));
            return std::string(text.substr(static_cast<std::size_t>(group.start),
                                           static_cast<std::size_t>(group.end - group.start)));
        }
    }
    // An empty name means that no section pattern matched.
    return {};
}

TEST_F(InstalledSyntaxTest, SectionPatternsNameFunctionsClassesAndHeadings)
{
    // The expected names show what a pattern must leave out: the class in "View::paint", the '!'
    // of "save!", the hashes of a Markdown heading and the brackets of an INI section.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"C", "static int parse_line(char *text, int n)\n{", "parse_line"},
        {"C++", "void View::paint(Painter& painter) const\n{", "paint"},
        {"C++", "class LineColorizer {\n", "LineColorizer"},
        {"C#", "    public static void Main(string[] args)\n", "Main"},
        {"Java", "public final class Editor extends Base {\n", "Editor"},
        {"JavaScript", "export default function render(props) {\n", "render"},
        {"Python", "    async def fetch(self, url):\n", "fetch"},
        {"Python", "class Buffer(object):\n", "Buffer"},
        {"Go", "func (b *Buffer) Insert(p int) error {\n", "Insert"},
        {"Rust", "pub(crate) fn build_regions(text: &str) {\n", "build_regions"},
        {"Perl", "sub handle_request {\n", "handle_request"},
        {"Ruby", "  def save!\n", "save"},
        {"Shell script", "cleanup() {\n", "cleanup"},
        {"Makefile", "all: zav tests\n", "all"},
        {"Markdown", "## Building the editor\n", "Building the editor"},
        {"INI and properties", "[core]\n", "core"},
        {"Z", "startZav()\n{\n", "startZav"},
    };
    for (const auto& [name, text, expected] : cases) {
        const Syntax* syntax = language(name);
        ASSERT_NE(syntax, nullptr) << name;
        EXPECT_EQ(sectionName(*syntax, text), expected) << name << ": " << text;
    }
}

struct Sample {
    const char* language;
    const char* text;
    // Each row has one letter more than its line of text, for the painter's extra cell.
    const char* colours;  // one line of letters per line of text
};

TEST_F(InstalledSyntaxTest, EachLanguageColoursItsSample)
{
    const Sample samples[] = {
        {"C",
         "#include <stdio.h>\n"
         "/* count\n   lines */\n"
         "int main(void) { return puts(\"hi // there\"); } // done\n"
         "x = 0x1F + 42;",
         "ppppppppppppppppppp\n"
         "ccccccccc\n"
         "ccccccccccc.\n"
         "ttt......tttt....kkkkkk......sssssssssssss.....cccccccc\n"
         "....nnnn...nn.."},
        {"C++",
         "#include <vector>\n/* block\n */ class A { public: int f() const { return 0; } }; // end\n"
         "auto s = \"a\\\"b\";",
         "pppppppppppppppppp\n"
         "ccccccccc\n"
         "ccc.kkkkk.....kkkkkk..ttt.....kkkkk...kkkkkk.n.......ccccccc\n"
         "tttt.....ssssss.."},
        {"C#", "#region Main\n/* note */ public class P { static void Main() { var s = \"x\"; } } // c\nreturn null;",
         "ppppppppppppp\n"
         "cccccccccc.kkkkkk.kkkkk.....kkkkkk.tttt..........kkk.....sss......ccccc\n"
         "kkkkkk.nnnn.."},
        {"Java", "/* doc\n * more */\npublic class A { private int n = 10; String s = \"q\"; } // tail",
         "ccccccc\n"
         "cccccccccc.\n"
         "kkkkkk.kkkkk.....kkkkkkk.ttt.....nn..tttttt.....sss....cccccccc"},
        {"JavaScript", "/* a\n b */ const x = `t` + 'q' + \"d\"; // c\nexport function f() { return null; }",
         "ccccc\n"
         "ccccc.kkkkk.....sss...sss...sss..ccccc\n"
         "kkkkkk.kkkkkkkk.......kkkkkk.nnnn...."},
        {"Python", "# comment\ndef f(x):\n    return x + 10 if x else None  # tail\ns = 'a#b' \"c\"",
         "cccccccccc\n"
         "kkk.......\n"
         "....kkkkkk.....nn.kk...kkkk.nnnn..ccccccc\n"
         "....sssss.sss."},
        {"Go", "/* a\n */ func main() { var s string = \"x\" } // c\nr := `raw\nline`",
         "ccccc\n"
         "ccc.kkkk..........kkk...tttttt...sss...ccccc\n"
         ".....sssss\n"
         "sssss."},
        {"Rust", "/* a\n */ pub fn f(x: i32) -> bool { let s = \"x\"; true } // c",
         "ccccc\n"
         "ccc.kkk.kk......ttt.....tttt...kkk.....sss..nnnn...ccccc"},
        {"PHP",
         "<?php /* a\n */ function f($x) { return \"s\" . $x; } // c\n# hash comment",
         "ppppp.ccccc\n"
         "ccc.kkkkkkkk...aa....kkkkkk.sss...aa....ccccc\n"
         "ccccccccccccccc"},
        {"Perl", "# comment\nmy $x = \"str\"; sub f { return 1; }\n=pod\ndocs\n=cut\nprint $x;",
         "cccccccccc\n"
         "kk.aa...sssss..kkk.....kkkkkk.n....\n"
         "ccccc\n"
         "ccccc\n"
         "cccc.\n"
         "ttttt.aa.."},
        {"Ruby", "# c\ndef f(x)\n  return @y + 'z' if x\nend\n=begin\ndocs\n=end",
         "cccc\n"
         "kkk......\n"
         "..kkkkkk.aa...sss.kk...\n"
         "kkk.\n"
         "ccccccc\n"
         "ccccc\n"
         "cccc."},
        {"Lua",
         "-- comment\nlocal function f(x) return \"s\" .. x end\nt = [[long\nstring]]",
         "ccccccccccc\n"
         "kkkkk.kkkkkkkk......kkkkkk.sss......kkk.\n"
         "....sssssss\n"
         "ssssssss."},
        {"Shell script", "# comment\nif [ -n \"$HOME\" ]; then echo 'hi' $USER; fi",
         "cccccccccc\n"
         "kk......sssssss....kkkk.tttt.ssss.aaaaa..kk."},
        {"Makefile", "# comment\nall: $(OBJ)\n\t$(CC) -o \"out\" $@\nifeq ($(X),1)",
         "cccccccccc\n"
         ".....aaaaaa.\n"
         ".aaaaa....sssss.aa.\n"
         "kkkk..aaaa...."},
        {"CMake",
         "# comment\nadd_library(zav STATIC \"a.cpp\" ${SRC})\nif(X)\nendif()",
         "cccccccccc\n"
         "ttttttttttt............sssssss.aaaaaa..\n"
         "kk....\n"
         "kkkkk..."},
        {"HTML",
         "<!-- a\n b --> <p class=\"x\">Hi &amp; bye</p>",
         "ccccccc\n"
         "cccccc..k.aaaaa.sss....nnnnn......k.."},
        {"CSS",
         "/* a\n b */ body { color: #fff; margin: 0 auto !important; }\n@media print { }",
         "ccccc\n"
         "ccccc........aaaaa..nnnn..aaaaaa..n.kkkk.kkkkkkkkkk....\n"
         "pppppp..........."},
        {"SQL",
         "-- c\nSELECT name FROM t WHERE id = 10 /* x\n y */ AND s = 'q';",
         "ccccc\n"
         "kkkkkk......kkkk...kkkkk......nn.ccccc\n"
         "ccccc.kkk.....sss.."},
        {"JSON",
         "{ \"a\": 1, \"b\": [true, null], \"c\": \"s\" } // c",
         "..sss..n..sss...nnnn..nnnn...sss..sss...ccccc"},
        {"YAML",
         "# c\nkey: \"value\"\nlist:\n  - 42 # n\n---",
         "cccc\n"
         "kkk..sssssss.\n"
         "kkkk..\n"
         "....nn.cccc\n"
         "pppp"},
        {"INI and properties", "; c\n[section]\nkey = \"value\" # x\nflag = true",
         "cccc\n"
         "ppppppppp.\n"
         "kkkk..sssssss.cccc\n"
         "kkkkk..nnnn."},
        {"Markdown", "# Title\nSome `code` and **bold**.\n```\nblock\n```\n<!-- note -->",
         "kkkkkkkk\n"
         ".....ssssss.....tttttttt..\n"
         "pppp\n"
         "pppppp\n"
         "ppp.\n"
         "ccccccccccccc."},
        {"Diff",
         "diff --git a/x b/x\n--- a/x\n+++ b/x\n@@ -1 +1 @@\n-old\n+new\n same",
         "ccccccccccccccccccc\n"
         "--------\n"
         "++++++++\n"
         "pppppppppppp\n"
         "-----\n"
         "+++++\n"
         "......"},
        {"Z", "// comment\n#include \"lib.z\"\nf(x) { if (x > 10) return \"s\"; print(x); }",
         "ccccccccccc\n"
         "pppppppppsssssssp\n"
         ".......kk......nn..kkkkkk.sss..ttttt......."},
        {"Zav string table",
         "13: Syntax file error\n14: Missing \"=\" after \"%s\" in line %d",
         "nn....................\n"
         "nn.....................aa..........aa."},
        {"Zav syntax definitions",
         "// c\nname = \"X\" set foreground = 1,2,3 keyword = if",
         "ccccc\n"
         "kkkk...sss.kkk.tttttttttt.........kkkkkkk......"},
    };
    for (const Sample& sample : samples) {
        const Syntax* syntax = language(sample.language);
        ASSERT_NE(syntax, nullptr) << sample.language;
        // paintText ends every row with '\n', the last row included, so the expected letters get
        // one more.
        EXPECT_EQ(paintText(*syntax, sample.text), std::string(sample.colours) + "\n") << sample.language;
    }
}

}  // namespace
}  // namespace zav
