/*
 * Reads the syntax file into the language list. SyntaxLexer turns the text into tokens, then
 * StatementReader walks them one statement at a time, building a SyntaxDefinition that is finished
 * into a Syntax and added to the list when the next name statement or the end of the tokens is
 * reached. The current style and delimiter demand are reader state that each later word or pair
 * copies, so statement order matters. The first fault is thrown as a ReadFailure, which read turns
 * into a SyntaxFileError, and readSyntaxFile shows it as a warning.
 */
#include "syntax/SyntaxReader.h"

#include "base/UserInterface.h"
#include "platform/FileContents.h"
#include "script/SourceStream.h"
#include "script/SyntaxLexer.h"
#include "script/TErrorCollector.h"
#include "state/EditorSettings.h"
#include "state/LeadingInteger.h"
#include "state/StringTable.h"
#include "syntax/SyntaxList.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace zav {

namespace {

// The string table's texts for the faults of the syntax file.
namespace Text {
constexpr int title = 13;
constexpr int missingEquals = 14;
constexpr int unknownStatement = 15;
constexpr int colorExpected = 16;
constexpr int badColorName = 17;
constexpr int componentNotNumber = 18;
constexpr int missingComma = 19;
constexpr int noLanguage = 20;
constexpr int yesNoExpected = 21;
constexpr int unknownAttribute = 22;
constexpr int undefinedColor = 24;
constexpr int unexpectedEnd = 25;
constexpr int unknownFontAttribute = 26;
constexpr int literalNotOneCharacter = 27;
constexpr int delimitorsNotString = 28;
constexpr int missingColon = 29;
constexpr int endAfterColon = 30;
constexpr int nameNotString = 59;
constexpr int languageWithoutName = 60;
constexpr int listBeforeName = 61;
constexpr int endAfterSectionComma = 251;
}  // namespace Text

// A syntax file larger than this is not read (the real one is a few kilobytes).
constexpr std::size_t kMaximumFileSize = 64 * 1024 * 1024;

// Wrapping the error lets read catch only the faults that fail throws; any other exception passes
// through.
struct ReadFailure {
    SyntaxFileError error;
};

// The named colours of "define color"; "default" is the view's own colour. The
// first definition of a name is the one that counts.
class ColorList {
public:
    // define appends even when the name already exists, and find walks from the front, so a later
    // entry is shadowed; redefining "default" has no effect.
    void define(std::string name, int value) { colors_.emplace_back(std::move(name), value); }
    const int* find(std::string_view name) const
    {
        for (const auto& [colorName, value] : colors_) {
            if (colorName == name)
                return &value;
        }
        return nullptr;
    }

private:
    // The list starts with "default", so a style can name it without any define.
    std::vector<std::pair<std::string, int>> colors_{{"default", kDefaultColor}};
};

// Walks the file's tokens statement by statement; the first fault is thrown as a
// ReadFailure.
class StatementReader {
public:
    StatementReader(const std::vector<Token>& tokens, SyntaxList& languages, const std::string& standardDelimitors)
        : tokens_(tokens), languages_(languages), standardDelimitors_(standardDelimitors)
    {
    }

    // The last finishLanguage adds the final language, which no later name statement closes.
    void readAll()
    {
        while (!atEnd())
            statement();
        finishLanguage();
    }

private:
    using WordTable = std::vector<SyntaxWord> SyntaxDefinition::*;
    using PairTable = std::vector<SyntaxPair> SyntaxDefinition::*;

    [[noreturn]] static void fail(int number, std::string text, int line)
    {
        throw ReadFailure{{number, std::move(text), line}};
    }

    bool atEnd() const { return next_ >= tokens_.size(); }
    const Token* peek() const { return atEnd() ? nullptr : &tokens_[next_]; }
    // The next token; the file must not end here.
    const Token& take()
    {
        if (atEnd())
            fail(Text::unexpectedEnd, {}, 0);
        return tokens_[next_++];
    }
    // Steps over a "," that continues a list; false at the list's end (a "," that
    // ends the file also ends the list).
    bool continueList()
    {
        // For "a, b" this steps over the comma and returns true, so the caller's loop takes b. For
        // "a," at the end of the file it steps over the comma and returns false, so the trailing
        // comma is dropped.
        const Token* token = peek();
        if (!token || !token->isOperator(","))
            return false;
        ++next_;
        return !atEnd();
    }

    void expectEquals(std::string_view word, int line)
    {
        if (!take().isOperator("="))
            fail(Text::missingEquals, std::string(word), line);
    }

    SyntaxDefinition& language() { return *language_; }

    void statement()
    {
        // Only a keyword token can begin a statement. name, extensions, sections and define are
        // accepted before any language; every statement tested after them needs one.
        const Token& word = take();
        if (word.kind != TokenKind::Keyword)
            fail(Text::unknownStatement, word.text, word.line);
        const std::string& w = word.text;
        if (w == "name")
            return nameStatement(word);
        if (w == "extensions" || w == "sections") {
            // extensions or sections before any name gets its own fault (listBeforeName), with no
            // line, unlike the noLanguage fault below.
            if (!language_)
                fail(Text::listBeforeName, {}, 0);
            expectEquals(w, word.line);
            return w == "extensions" ? extensionsStatement() : sectionsStatement();
        }
        if (w == "define")
            return defineStatement(word);
        if (!language_)
            fail(Text::noLanguage, {}, word.line);
        if (w == "set")
            return setStatement(word);

        // Member pointers let one wordList and one pairList fill whichever table the statement
        // names.
        static const std::pair<std::string_view, WordTable> wordStatements[] = {
            {"grep", &SyntaxDefinition::greps},
            {"eolword", &SyntaxDefinition::eolwords},
            {"eolcomment", &SyntaxDefinition::eolcomments},
            {"previousword", &SyntaxDefinition::previouswords},
        };
        static const std::pair<std::string_view, PairTable> pairStatements[] = {
            {"pair", &SyntaxDefinition::pairs},
            {"multilinepair", &SyntaxDefinition::multilinepairs},
            {"multilinecomment", &SyntaxDefinition::multilinecomments},
        };
        // "keyword" fills keywords or prefixKeywords by the requiresDelimFront value in force when
        // it is read, so a later "set requiresDelimFront" affects only keyword statements after
        // it.
        if (w == "literal" || w == "delimitors" || w == "keyword") {
            expectEquals(w, word.line);
            if (w == "literal")
                return literalStatement();
            if (w == "delimitors")
                return delimitorsStatement();
            return wordList(language().requiresDelimFront ? &SyntaxDefinition::keywords
                                                          : &SyntaxDefinition::prefixKeywords);
        }
        for (const auto& [name, table] : wordStatements) {
            if (w == name) {
                expectEquals(w, word.line);
                return wordList(table);
            }
        }
        for (const auto& [name, table] : pairStatements) {
            if (w == name) {
                expectEquals(w, word.line);
                return pairList(table);
            }
        }
        fail(Text::unknownStatement, word.text, word.line);
    }

    void nameStatement(const Token& word)
    {
        expectEquals("name", word.line);
        const Token& value = take();
        if (value.kind != TokenKind::String)
            fail(Text::nameNotString, "name", word.line);
        // The language being built is finished before the new one starts, so one name statement
        // both closes the previous language and opens the next. style_ and requiresDelim_ are not
        // reset and carry over to it.
        finishLanguage();
        language_.emplace();
        language().name = value.text;
    }

    void finishLanguage()
    {
        if (!language_)
            return;
        // A name given as an empty string gets through nameStatement and fails only here, when its
        // language is finished.
        if (language().name.empty())
            fail(Text::languageWithoutName, {}, 0);
        // The definition is moved into the Syntax, which sorts its tables. Resetting language_
        // afterwards makes a second finishLanguage do nothing.
        languages_.add(std::make_unique<Syntax>(std::move(*language_), standardDelimitors_));
        language_.reset();
    }

    void extensionsStatement()
    {
        do
            language().extensions.push_back(take().text);
        while (continueList());
        // After an extensions or sections list, words read next get no delimiter demand until a
        // set statement turns it back on.
        requiresDelim_ = false;
    }

    void sectionsStatement()
    {
        do {
            const Token& pattern = take();
            const Token* comma = peek();
            if (!comma || !comma->isOperator(","))
                fail(Text::missingComma, {}, pattern.line);
            ++next_;
            if (atEnd())
                fail(Text::endAfterSectionComma, "sections", comma->line);
            // Each item is PATTERN "," GROUP. The group token's kind is not checked; its text is
            // passed to leadingInteger.
            language().sections.push_back({pattern.text, leadingInteger(take().text)});
        } while (continueList());
        requiresDelim_ = false;
    }

    void defineStatement(const Token& word)
    {
        const Token& color = take();
        // define takes "color", an identifier, "=" and three components; a defined colour cannot
        // refer to another named colour.
        if (!color.isKeyword("color"))
            fail(Text::colorExpected, color.text, color.line);
        const Token& name = take();
        if (name.kind != TokenKind::Identifier)
            fail(Text::badColorName, name.text, name.line);
        expectEquals("define", word.line);
        colors_.define(name.text, colorComponents(take()));
    }

    // NUMBER "," NUMBER "," NUMBER, starting at first: red, green and blue.
    int colorComponents(const Token& first)
    {
        // Each component shifts the sum left by one byte: 255, 128, 0 gives (255*256+128)*256+0 =
        // 16744448.
        std::int64_t value = component(first);
        for (int i = 0; i < 2; ++i) {
            const Token& comma = take();
            if (!comma.isOperator(","))
                fail(Text::missingComma, {}, comma.line);
            value = value * 256 + component(take());
        }
        // No range check: the value wraps like the 32-bit sum it stands for.
        return static_cast<int>(static_cast<std::uint32_t>(value));
    }

    static std::int64_t component(const Token& token)
    {
        if (token.kind != TokenKind::Number)
            fail(Text::componentNotNumber, token.text, token.line);
        return leadingInteger(token.text);
    }

    int color()
    {
        const Token& token = take();
        // A colour is either an identifier naming a defined colour or three numbers; any other
        // token is taken as the first component.
        if (token.kind != TokenKind::Identifier)
            return colorComponents(token);
        const int* value = colors_.find(token.text);
        if (!value)
            fail(Text::undefinedColor, token.text, token.line);
        return *value;
    }

    bool yesNo()
    {
        const Token& value = take();
        // Only the text is compared, so the token kind does not matter; anything but exactly "yes"
        // or "no" fails.
        if (value.text != "yes" && value.text != "no")
            fail(Text::yesNoExpected, {}, value.line);
        return value.text == "yes";
    }

    void setStatement(const Token& word)
    {
        const Token& attribute = take();
        const std::string& a = attribute.text;
        const bool known = attribute.kind == TokenKind::Keyword &&
                           (a == "caseinsensitive" || a == "requiresDelimFront" || a == "requiresDelimEnd" ||
                            a == "requiresDelim" || a == "foreground" || a == "background" || a == "fontattribute");
        if (!known)
            fail(Text::unknownAttribute, {}, attribute.line);
        if (a == "requiresDelimFront") {
            // Without its "=", the attribute word is read as the next statement,
            // which it is not.
            const Token* equals = peek();
            if (equals && !equals->isOperator("="))
                fail(Text::unknownStatement, a, attribute.line);
        }
        // The missing-equals fault names the statement word "set", not the attribute.
        expectEquals(word.text, attribute.line);
        // requiresDelimEnd and requiresDelim set the same flag. foreground, background and
        // fontattribute change style_, which only later words and pairs copy.
        if (a == "caseinsensitive")
            language().caseInsensitive = yesNo();
        else if (a == "requiresDelimFront")
            language().requiresDelimFront = yesNo();
        else if (a == "requiresDelimEnd" || a == "requiresDelim")
            requiresDelim_ = yesNo();
        else if (a == "foreground")
            style_.foreground = color();
        else if (a == "background")
            style_.background = color();
        else
            fontAttributes();
    }

    void fontAttributes()
    {
        // The line is taken before the first item is read, so an unknown attribute anywhere in the
        // list reports the line where the list starts.
        const int line = peek() ? peek()->line : 0;
        // The list replaces earlier font attributes instead of adding to them. "normal" inside the
        // list clears what came before it, so "bold, normal, italic" gives italic only.
        style_.fontAttributes = FontAttribute::normal;
        do {
            const Token& item = take();
            if (item.text == "bold")
                style_.fontAttributes |= FontAttribute::bold;
            else if (item.text == "italic")
                style_.fontAttributes |= FontAttribute::italic;
            else if (item.text == "underscore")
                style_.fontAttributes |= FontAttribute::underscore;
            else if (item.text == "normal")
                style_.fontAttributes = FontAttribute::normal;
            else
                fail(Text::unknownFontAttribute, item.text, line);
        } while (continueList());
    }

    void literalStatement()
    {
        const Token& value = take();
        // The value's text must be exactly one byte, whatever the token kind; that byte becomes
        // the escape character.
        if (value.text.size() != 1)
            fail(Text::literalNotOneCharacter, {}, value.line);
        language().literal = value.text.front();
    }

    void delimitorsStatement()
    {
        const Token& value = take();
        if (value.kind != TokenKind::String)
            fail(Text::delimitorsNotString, {}, value.line);
        // A space and a tab are appended, so both separate words whatever the file lists.
        language().delimitors = value.text + " \t";
    }

    void wordList(WordTable table)
    {
        // Each entry records style_ and requiresDelim_ as they are when it is read.
        do
            (language().*table).push_back({style_, requiresDelim_, take().text});
        while (continueList());
    }

    void pairList(PairTable table)
    {
        do {
            const Token& open = take();
            const Token* colon = peek();
            // Each item is OPEN ":" CLOSE. A colon that ends the file fails as endAfterColon
            // rather than unexpectedEnd.
            if (!colon || !colon->isOperator(":"))
                fail(Text::missingColon, {}, open.line);
            ++next_;
            if (atEnd())
                fail(Text::endAfterColon, {}, open.line);
            (language().*table).push_back({style_, open.text, take().text});
        } while (continueList());
    }

    const std::vector<Token>& tokens_;
    std::size_t next_ = 0;
    SyntaxList& languages_;
    const std::string& standardDelimitors_;
    // Empty before the first name statement and between languages; statements that need a language
    // test it.
    std::optional<SyntaxDefinition> language_;
    ColorList colors_;
    // Shared by all statements and all languages; only set statements change it.
    TextStyle style_;
    bool requiresDelim_ = false;
};

}  // namespace

SyntaxReader::SyntaxReader(SyntaxList& languages, std::string standardDelimitors)
    : languages_(languages), standardDelimitors_(std::move(standardDelimitors))
{
}

std::optional<SyntaxFileError> SyntaxReader::read(std::string_view contents)
{
    SourceStream stream = SourceStream::fromString(contents);
    std::ostringstream unused;  // this lexer has no directive, so it reports nothing
    TErrorCollector collector(unused);
    SyntaxLexer lexer(stream, collector);
    StatementReader statements(lexer.tokenize(), languages_, standardDelimitors_);
    // Languages finished before a fault stay in the list, and only the first fault is returned.
    try {
        statements.readAll();
    } catch (const ReadFailure& failure) {
        return failure.error;
    }
    return std::nullopt;
}

std::string describe(const SyntaxFileError& error)
{
    // Which texts name a token before the line (the others take the line only).
    static constexpr int withText[] = {
        Text::missingEquals,  Text::unknownStatement,     Text::colorExpected, Text::badColorName,
        Text::componentNotNumber, Text::undefinedColor, Text::unknownFontAttribute, Text::nameNotString,
        Text::endAfterSectionComma,
    };
    // Texts in withText get the token text and the line as two arguments; the others get the line
    // alone.
    if (std::find(std::begin(withText), std::end(withText), error.stringNumber) != std::end(withText))
        return formatString(error.stringNumber, {error.text, error.line});
    return formatString(error.stringNumber, {error.line});
}

bool readSyntaxFile(const std::string& path)
{
    // When readFileContents gives no contents, reading counts as success and no language is added.
    const std::optional<std::string> contents = platform::readFileContents(path, kMaximumFileSize);
    if (!contents)
        return true;
    SyntaxReader reader(syntaxList(), settings().standarddelim.get());
    const std::optional<SyntaxFileError> error = reader.read(*contents);
    if (!error)
        return true;
    // Only a fault in the file's statements is shown, as a warning, and only that case returns
    // false.
    userInterface().showMessage(lookupString(Text::title), describe(*error), MessageBox::kWarning);
    return false;
}

}  // namespace zav
