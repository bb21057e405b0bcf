/*
 * Tests three lexers through a helper that prints each token as a kind letter and its text. TLexer
 * is checked for token boundaries, string escapes, recorded positions, tokens of any length and
 * #include handling. Bad directives are reported and skipped, and included files are resolved
 * against the including file and handed to an IncludeLoader. A file that would include itself is
 * refused, and the process-wide loader serves when none is passed. KeyStringLexer and SyntaxLexer
 * are checked for their own keywords and word characters.
 */
#include "script/IncludeLoader.h"
#include "script/KeyStringLexer.h"
#include "script/SyntaxLexer.h"
#include "script/TLexer.h"

#include "ScriptTestSupport.h"
#include "tests/support/TempDirectory.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace zav {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using test::RecordingCollector;

// A token as "kind:text" with the kinds K keyword, O operator, I identifier,
// N number, S string.
std::string show(const Token& token)
{
    // Any kind outside the five listed prints as "?".
    const char* kind = "?";
    switch (token.kind) {
    case TokenKind::Keyword: kind = "K"; break;
    case TokenKind::Operator: kind = "O"; break;
    case TokenKind::Identifier: kind = "I"; break;
    case TokenKind::Number: kind = "N"; break;
    case TokenKind::String: kind = "S"; break;
    }
    return std::string(kind) + ':' + token.text;
}

// Tokenizes source with the given lexer type and collector, and returns each token in the
// kind:text form.
template <typename Lexer>
std::vector<std::string> lex(std::string_view source, RecordingCollector& collector)
{
    SourceStream stream = SourceStream::fromString(source);
    Lexer lexer(stream, collector);
    std::vector<std::string> shown;
    for (const Token& token : lexer.tokenize())
        shown.push_back(show(token));
    return shown;
}

// This overload also fails the test if the lexer reported anything, so the cases that use it must
// lex without messages.
template <typename Lexer = TLexer>
std::vector<std::string> lex(std::string_view source)
{
    RecordingCollector collector;
    std::vector<std::string> tokens = lex<Lexer>(source, collector);
    EXPECT_THAT(collector.lines(), ElementsAre()) << source;
    return tokens;
}

TEST(TLexer, CutsSourceIntoTokens)
{
    struct Case {
        const char* source;
        std::vector<std::string> tokens;
    } const cases[] = {
        {"a=-1", {"I:a", "O:=-", "N:1"}},
        {"a = -1", {"I:a", "O:=", "O:-", "N:1"}},
        {"x.y 1.5", {"I:x.y", "N:1.5"}},
        {"0x1F 12abc 3_4", {"N:0x1F", "N:12abc", "N:3_4"}},
        {"if ifx If else default", {"K:if", "I:ifx", "I:If", "K:else", "K:default"}},
        {"while for break continue do return switch case",
         {"K:while", "K:for", "K:break", "K:continue", "K:do", "K:return", "K:switch", "K:case"}},
        {"a\\b.c $x _y a#b", {"I:a\\b.c", "I:$x", "I:_y", "I:a#b"}},
        {"\\x", {"I:\\x"}},
        {"f(a,b);", {"I:f", "O:(", "I:a", "O:,", "I:b", "O:)", "O:;"}},
        {"(()){}[]:", {"O:(", "O:(", "O:)", "O:)", "O:{", "O:}", "O:[", "O:]", "O::"}},
        {"a==-1 x<=>y !~^@", {"I:a", "O:==-", "N:1", "I:x", "O:<=>", "I:y", "O:!~^@"}},
        {"i++;", {"I:i", "O:++", "O:;"}},
        {"a / b", {"I:a", "O:/", "I:b"}},
        {"/* not a comment */", {"O:/*", "I:not", "I:a", "I:comment", "O:*/"}},
        {"// a comment\nx // another", {"I:x"}},
        {"a//b", {"I:a"}},
        {"x=//c", {"I:x", "O:=//", "I:c"}},
        {"/", {"O:/"}},
        {"caf\xE9 \xFFx", {"I:caf\xE9", "I:\xFFx"}},
        {"", {}},
        {" \t\r\n ", {}},
    };
    for (const Case& c : cases)
        EXPECT_THAT(lex(c.source), ElementsAreArray(c.tokens)) << c.source;
}

TEST(TLexer, ReadsStringLiteralsWithTheirEscapes)
{
    // Either quote opens a literal that can hold the other quote. \l reads as a line feed, and an
    // unknown escape such as \q keeps just its character. An unterminated literal runs to the end,
    // dropping a final backslash.
    struct Case {
        const char* source;
        std::string text;
    } const cases[] = {
        {R"("abc")", "abc"},
        {R"('say "hi"')", "say \"hi\""},
        {R"("it's")", "it's"},
        {R"("a\tb")", "a\tb"},
        {R"("\n\l\r")", "\n\n\r"},
        {R"("\\ \" \' \q")", "\\ \" ' q"},
        {R"("// not a comment")", "// not a comment"},
        {"\"two\nlines\"", "two\nlines"},
        {R"("unterminated)", "unterminated"},
        {R"("ends in a backslash\)", "ends in a backslash"},
        {R"("")", ""},
    };
    for (const Case& c : cases)
        EXPECT_THAT(lex(c.source), ElementsAre("S:" + c.text)) << c.source;
    // Adjacent literals and the word after them are separate tokens.
    EXPECT_THAT(lex(R"('a'"b"c)"), ElementsAre("S:a", "S:b", "I:c"));
}

TEST(TLexer, RecordsThePositionJustAfterEachTokensFirstCharacter)
{
    RecordingCollector collector;
    SourceStream stream = SourceStream::fromString("abc def\n\tx \"s\"\n  \t// c\n1");
    TLexer lexer(stream, collector);
    std::vector<std::pair<int, int>> positions;
    for (const Token& token : lexer.tokenize())
        positions.emplace_back(token.line, token.column);
    EXPECT_THAT(positions, ElementsAre(std::pair(1, 2), std::pair(1, 6), std::pair(2, 10), std::pair(2, 12),
                                       std::pair(4, 2)));
}

TEST(TLexer, KeepsTokensOfAnyLength)
{
    // Each token, up to 100000 characters long, must come back whole and in order.
    const std::string word(100000, 'w');
    const std::string literal = '"' + std::string(50000, 's') + '"';
    const std::string operators(20000, '+');
    const auto tokens = lex(word + ' ' + literal + ' ' + operators + " 7" + std::string(9000, '7'));
    EXPECT_THAT(tokens, ElementsAre("I:" + word, "S:" + std::string(50000, 's'), "O:" + operators,
                                    "N:7" + std::string(9000, '7')));
}

TEST(TLexer, ReportsFaultyDirectivesAndGoesOn)
{
    // Messages give the column before the line. A bad directive name drops the rest of its line
    // and is reported where skipping stopped: column 1 of the next line, or just past the end. An
    // include without a double quote is reported just past the offending character, for example
    // column 11 after the x of "#include x y".
    struct Case {
        const char* source;
        std::vector<std::string> tokens;
        std::vector<std::string> messages;
    } const cases[] = {
        {"#define X\nnext();", {"I:next", "O:(", "O:)", "O:;"}, {"(1:2) Preprocessor error"}},
        {"a #incl b\nc", {"I:a", "I:c"}, {"(1:2) Preprocessor error"}},
        // The line feed that ended the faulty directive also ends the skipping.
        {"#\nnext", {"I:next"}, {"(1:2) Preprocessor error"}},
        {"#includ", {}, {"(8:1) Preprocessor error"}},
        {"#include x y", {"I:y"}, {"(11:1) quote missing in preprocessor"}},
        // The character that is not a quote is dropped; what follows is tokenized.
        {"#include\n\n  'a.z' z", {"I:a.z", "S: z"}, {"(4:3) quote missing in preprocessor"}},
        {"#include \"never closed", {}, {"(23:1) quote missing in preprocessor"}},
        {"#include", {}, {"(9:1) quote missing in preprocessor"}},
    };
    for (const Case& c : cases) {
        RecordingCollector collector;
        EXPECT_THAT(lex<TLexer>(c.source, collector), ElementsAreArray(c.tokens)) << c.source;
        EXPECT_THAT(collector.lines(), ElementsAreArray(c.messages)) << c.source;
        // Every message in these cases counts as an error.
        EXPECT_EQ(collector.errorCount(), static_cast<int>(c.messages.size()));
    }
}

// Records the files it is asked to include; what it loads may include further.
class FakeIncludeLoader : public IncludeLoader {
public:
    // Records the path first, then lexes the file with itself as loader, so nested includes are
    // recorded too. A file that cannot be opened gives a plain message, not an error.
    void loadInclude(const std::string& path, TErrorCollector& collector) override
    {
        loaded.push_back(path);
        SourceStream stream = SourceStream::fromFile(path);
        if (!stream.isOpen()) {
            collector.message("Failed to open '" + path + "'");
            return;
        }
        TLexer lexer(stream, collector, this);
        for (const Token& token : lexer.tokenize())
            includedTokens.push_back(token.text);
    }

    std::vector<std::string> loaded;
    std::vector<std::string> includedTokens;
};

TEST(TLexer, IncludesFilesRelativeToTheIncludingFile)
{
    test::TempDirectory directory;
    directory.write("z/lib/b.z", "inB");
    directory.write("z/lib/c.z", "#include \"b.z\" inC");
    const std::string absolute = directory.write("abs.z", "inAbs");
    // main.z lies in z/, so "lib/c.z" resolves to z/lib/c.z, and the "b.z" inside c.z resolves
    // against z/lib rather than z/. The absolute path is used as given.
    const std::string main =
        directory.write("z/main.z", "one #include \"lib/c.z\"\n#include \"" + absolute + "\" two\nthree");
    FakeIncludeLoader loader;
    RecordingCollector collector;
    SourceStream stream = SourceStream::fromFile(main);
    TLexer lexer(stream, collector, &loader);
    std::vector<std::string> own;
    for (const Token& token : lexer.tokenize())
        own.push_back(token.text);

    EXPECT_THAT(own, ElementsAre("one", "two", "three")) << "included tokens stay out of the including source";
    EXPECT_THAT(loader.loaded, ElementsAre(directory / "z/lib/c.z", directory / "z/lib/b.z", absolute));
    // b.z's token comes first because its load finishes inside the load of c.z, before c.z's own
    // token is collected.
    EXPECT_THAT(loader.includedTokens, ElementsAre("inB", "inC", "inAbs"));
    EXPECT_THAT(collector.lines(), ElementsAre());
}

TEST(TLexer, TakesIncludeNamesInAStringSourceAsTheyStand)
{
    FakeIncludeLoader loader;
    RecordingCollector collector;
    SourceStream stream = SourceStream::fromString("#include \"rel/x.z\"");
    TLexer lexer(stream, collector, &loader);
    lexer.tokenize();
    // A string source has no directory, so the name is passed on unchanged, and the failed open is
    // only a message.
    EXPECT_THAT(loader.loaded, ElementsAre("rel/x.z"));
    EXPECT_THAT(collector.lines(), ElementsAre("Failed to open 'rel/x.z'"));
    EXPECT_EQ(collector.errorCount(), 0);
}

TEST(TLexer, AcceptsIncludeNamesUpTo254Characters)
{
    for (const std::size_t length : {254u, 255u}) {
        FakeIncludeLoader loader;
        RecordingCollector collector;
        // "#include", a space and the quote fill columns 1 to 10, so a 255-character name ends at
        // column 265. That name is refused and reported at 266.
        const std::string source = "#include \"" + std::string(length, 'n') + "\" after";
        SourceStream stream = SourceStream::fromString(source);
        TLexer lexer(stream, collector, &loader);
        const auto& tokens = lexer.tokenize();
        ASSERT_EQ(tokens.size(), 1u);
        if (length == 254) {
            EXPECT_EQ(loader.loaded.size(), 1u);
            EXPECT_EQ(collector.errorCount(), 0);
            EXPECT_EQ(show(tokens[0]), "I:after");
        } else {
            EXPECT_THAT(loader.loaded, ElementsAre());
            EXPECT_THAT(collector.lines(), ElementsAre("(266:1) quote missing in preprocessor"));
            EXPECT_EQ(show(tokens[0]), "S: after") << "the closing quote now opens a literal";
        }
    }
}

TEST(TLexer, RefusesAFileThatIncludesItself)
{
    test::TempDirectory directory;
    directory.write("a.z", "#include \"b.z\" inA");
    directory.write("b.z", "#include \"a.z\" inB");
    const std::string self = directory.write("self.z", "#include \"self.z\" inSelf");
    FakeIncludeLoader loader;
    // b.z's include of a.z, read while a.z is open, is refused at column 15 of b.z's line, and
    // self.z's own include is refused at column 18. Neither refused file reaches the loader, so it
    // records only b.z across both cases.
    const std::pair<std::string, std::string> cases[] = {{directory / "a.z", "(15:1) Preprocessor error"},
                                                         {self, "(18:1) Preprocessor error"}};
    for (const auto& [file, message] : cases) {
        RecordingCollector collector;
        SourceStream stream = SourceStream::fromFile(file);
        TLexer lexer(stream, collector, &loader);
        lexer.tokenize();
        EXPECT_THAT(collector.lines(), ElementsAre(message)) << file;
    }
    EXPECT_THAT(loader.loaded, ElementsAre(directory / "b.z"));
    EXPECT_THAT(loader.includedTokens, ElementsAre("inB"));
}

TEST(TLexer, UsesTheProcesssIncludeLoaderByDefault)
{
    FakeIncludeLoader loader;
    // Installed as the process's loader, it serves a TLexer built without one. Passing null
    // afterwards leaves lexers with no loader.
    setIncludeLoader(&loader);
    RecordingCollector collector;
    SourceStream stream = SourceStream::fromString("#include \"/nowhere/x.z\"");
    TLexer(stream, collector).tokenize();
    setIncludeLoader(nullptr);
    EXPECT_THAT(loader.loaded, ElementsAre("/nowhere/x.z"));

    SourceStream again = SourceStream::fromString("#include \"/nowhere/x.z\" y");
    EXPECT_EQ(TLexer(again, collector).tokenize().size(), 1u) << "without a loader the include is ignored";
}

TEST(KeyStringLexer, KnowsTheKeyNamesAndNoDirective)
{
    // Key names are keywords only in exactly this case, and F13 is not one of them.
    EXPECT_THAT(lex<KeyStringLexer>("Ctrl+K-Ctrl+B"),
                ElementsAre("K:Ctrl", "O:+", "I:K", "O:-", "K:Ctrl", "O:+", "I:B"));
    EXPECT_THAT(lex<KeyStringLexer>("Alt+Shift+F12 Escape PageDown Space Return ctrl F13"),
                ElementsAre("K:Alt", "O:+", "K:Shift", "O:+", "K:F12", "K:Escape", "K:PageDown", "K:Space",
                            "K:Return", "I:ctrl", "I:F13"));
    // This lexer has no directives. '#', '(' and ';' join words, while '+' and '-' still form
    // operator runs.
    EXPECT_THAT(lex<KeyStringLexer>("#include Ctrl++-x (;)"),
                ElementsAre("I:#include", "K:Ctrl", "O:++-", "I:x", "I:(;)"));
    for (const char* name : {"Left", "Right", "Up", "Down", "PageUp", "Home", "End", "Insert", "Delete", "Enter",
                             "Backspace", "Tab", "F1", "F9"})
        EXPECT_THAT(lex<KeyStringLexer>(name), ElementsAre(std::string("K:") + name));
}

TEST(SyntaxLexer, KnowsTheStatementWordsAndTreatsSlashAsAWordCharacter)
{
    EXPECT_THAT(lex<SyntaxLexer>("name = \"C\"\nset foreground = 255,0,0 // red\nkeyword = if, else"),
                ElementsAre("K:name", "O:=", "S:C", "K:set", "K:foreground", "O:=", "N:255", "O:,", "N:0", "O:,",
                            "N:0", "K:keyword", "O:=", "I:if", "O:,", "I:else"));
    EXPECT_THAT(lex<SyntaxLexer>("pair = /* : */ eolcomment = // x\n#x == a-b;c"),
                ElementsAre("K:pair", "O:=", "I:/*", "O::", "I:*/", "K:eolcomment", "O:=", "I:#x", "O:==",
                            "I:a-b;c"));
    for (const char* word :
         {"extensions", "define", "color", "caseinsensitive", "background", "fontattribute", "previousword",
          "multilinepair", "multilinecomment", "delimitors", "literal", "eolword", "requiresDelimFront",
          "requiresDelimEnd", "grep", "requiresDelim", "sections"})
        EXPECT_THAT(lex<SyntaxLexer>(word), ElementsAre(std::string("K:") + word));
    // Words that are keywords to other lexers, or that look like setting values, are identifiers
    // here.
    EXPECT_THAT(lex<SyntaxLexer>("default yes bold"), ElementsAre("I:default", "I:yes", "I:bold"));
}

}  // namespace
}  // namespace zav
