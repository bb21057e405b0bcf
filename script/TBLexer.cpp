/*
 * Turns one source stream into a token list, using a LexerTables that classifies each byte and
 * lists keywords. tokenize loops: skipBlanks eats whitespace and // comments, '#' goes to
 * readDirective when the tables allow directives, and anything else goes to readToken. readToken
 * picks the token kind from the first character's class and reads the rest as a run. Errors go to
 * the collector with the stream's current position, and lexing continues.
 */
#include "script/TBLexer.h"

#include "script/SourceStream.h"
#include "script/TErrorCollector.h"

#include <algorithm>

namespace zav {

namespace {

constexpr std::string_view kIncludeWord = "include";
// The directive's file name ends at its closing quote within this many characters.
constexpr int kIncludeNameLimit = 255;

}  // namespace

LexerTables::LexerTables(std::string_view operators, std::string_view punctuation,
                         std::initializer_list<std::string_view> keywords, bool preprocessor)
    : keywords_(keywords), preprocessor_(preprocessor)
{
    // Every byte starts as a letter, so any character no set names, such as '/' or '#', joins
    // words.
    classes_.fill(CharClass::Letter);
    // Filled from the last class tested to the first, so that the earlier class wins
    // for a character that two sets name.
    for (int ch = '0'; ch <= '9'; ++ch)
        classes_[static_cast<unsigned char>(ch)] = CharClass::Digit;
    for (const char ch : {'\t', '\n', '\r', ' '})
        classes_[static_cast<unsigned char>(ch)] = CharClass::Whitespace;
    for (const char ch : punctuation)
        classes_[static_cast<unsigned char>(ch)] = CharClass::Punctuation;
    for (const char ch : operators)
        classes_[static_cast<unsigned char>(ch)] = CharClass::Operator;
    // These are set after the operator and punctuation sets, so a backslash or quote is never
    // taken for either.
    classes_['\\'] = CharClass::Backslash;
    classes_['"'] = CharClass::Quote;
    classes_['\''] = CharClass::Quote;
}

bool LexerTables::isKeyword(std::string_view word) const
{
    return std::find(keywords_.begin(), keywords_.end(), word) != keywords_.end();
}

TBLexer::TBLexer(SourceStream& stream, TErrorCollector& collector, const LexerTables& tables)
    : stream_(stream), collector_(collector), tables_(tables)
{
}

// The include hook does nothing here, so a well-formed directive is read and dropped.
void TBLexer::includeFile(const std::string&) {}

void TBLexer::reportLexical(std::string_view message) const
{
    collector_.reportLexical(stream_.column(), stream_.line(), message);
}

// Tokens accumulate in tokens_, so a second call on an exhausted stream returns the same list.
const std::vector<Token>& TBLexer::tokenize()
{
    for (;;) {
        const int first = skipBlanks();
        if (first == SourceStream::kEnd)
            break;
        if (first == '#' && tables_.preprocessor()) {
            readDirective();
            continue;
        }
        readToken(first);
    }
    return tokens_;
}

int TBLexer::skipBlanks()
{
    for (;;) {
        const int ch = stream_.readChar();
        if (ch == SourceStream::kEnd)
            return ch;
        if (tables_.classOf(ch) == LexerTables::CharClass::Whitespace)
            continue;
        if (ch != '/')
            return ch;
        // Two slashes start a comment that runs to the end of the line; one slash is
        // whatever its class makes it.
        const int next = stream_.readChar();
        // For a single slash, the peeked character goes back, and the slash starts a token of
        // whatever class it has.
        if (next != '/') {
            stream_.unreadChar(next);
            return ch;
        }
        skipRestOfLine();
    }
}

void TBLexer::skipRestOfLine()
{
    for (int ch = stream_.readChar(); ch != SourceStream::kEnd && ch != '\n'; ch = stream_.readChar()) {
    }
}

void TBLexer::readDirective()
{
    std::size_t matched = 0;
    int ch = SourceStream::kEnd;
    while (matched < kIncludeWord.size()) {
        ch = stream_.readChar();
        if (ch != static_cast<unsigned char>(kIncludeWord[matched]))
            break;
        ++matched;
    }
    // Example: '#inclde' stops at 'd', which is consumed; the rest of the line is then skipped,
    // and one error is reported.
    if (matched < kIncludeWord.size()) {
        // The character that differed is consumed. When it already ended the line,
        // the next line is left alone: it is not part of the faulty directive.
        if (ch != '\n')
            skipRestOfLine();
        reportLexical("Preprocessor error");
        return;
    }

    // Blanks, line feeds included, may separate the word from the quote. A non-quote character
    // found instead is consumed, not put back.
    do
        ch = stream_.readChar();
    while (ch != SourceStream::kEnd && tables_.classOf(ch) == LexerTables::CharClass::Whitespace);
    if (ch != '"') {
        reportLexical("quote missing in preprocessor");
        return;
    }

    std::string name;
    // The closing quote must come within the next 255 characters, so a name holds at most 254.
    // Reaching the limit or the end gives the error, and lexing resumes after the last character
    // read.
    for (int count = 0; count < kIncludeNameLimit; ++count) {
        ch = stream_.readChar();
        if (ch == '"') {
            includeFile(name);
            return;
        }
        if (ch == SourceStream::kEnd)
            break;
        name.push_back(static_cast<char>(ch));
    }
    reportLexical("quote missing in preprocessor");
}

// Appends characters while keeps accepts their class. The first refused character is put back to
// start the next token.
template <typename Keeps>
void TBLexer::readRun(std::string& text, Keeps keeps)
{
    for (;;) {
        const int ch = stream_.readChar();
        if (ch == SourceStream::kEnd)
            return;
        if (!keeps(tables_.classOf(ch))) {
            stream_.unreadChar(ch);
            return;
        }
        text.push_back(static_cast<char>(ch));
    }
}

// Reads up to the matching quote, which is dropped; the other quote kind is literal inside. An
// unterminated literal ends quietly at the end of the source. After a backslash, l and n give a
// line feed, r and t give a carriage return and a tab, and any other character, a quote included,
// stands for itself.
void TBLexer::readStringLiteral(int quote, std::string& text)
{
    for (;;) {
        int ch = stream_.readChar();
        if (ch == SourceStream::kEnd || ch == quote)
            return;
        if (ch == '\\') {
            ch = stream_.readChar();
            if (ch == SourceStream::kEnd)
                return;
            switch (ch) {
            case 'l':
            case 'n': ch = '\n'; break;
            case 'r': ch = '\r'; break;
            case 't': ch = '\t'; break;
            default: break;
            }
        }
        text.push_back(static_cast<char>(ch));
    }
}

void TBLexer::readToken(int first)
{
    using CharClass = LexerTables::CharClass;
    Token token{TokenKind::Operator, stream_.line(), stream_.column(), {}};
    std::string& text = token.text;
    const CharClass firstClass = tables_.classOf(first);
    switch (firstClass) {
    case CharClass::Quote:
        token.kind = TokenKind::String;
        readStringLiteral(first, text);
        break;
    case CharClass::Punctuation:
        text.push_back(static_cast<char>(first));
        break;
    // Adjacent operator characters form one token, so '==' is a single operator.
    case CharClass::Operator:
        text.push_back(static_cast<char>(first));
        readRun(text, [](CharClass c) { return c == CharClass::Operator; });
        break;
    // A number runs on through letters and digits, so '12ab' is one Number token; its text is not
    // checked here.
    case CharClass::Digit:
        token.kind = TokenKind::Number;
        text.push_back(static_cast<char>(first));
        readRun(text, [](CharClass c) { return c == CharClass::Letter || c == CharClass::Digit; });
        break;
    // Later characters may be letters, digits or backslashes. The word is a Keyword only when its
    // whole text, case included, is in the table.
    case CharClass::Letter:
    case CharClass::Backslash:
    case CharClass::Whitespace:  // never: skipBlanks consumed it
        text.push_back(static_cast<char>(first));
        readRun(text, [](CharClass c) {
            return c == CharClass::Letter || c == CharClass::Digit || c == CharClass::Backslash;
        });
        token.kind = tables_.isKeyword(text) ? TokenKind::Keyword : TokenKind::Identifier;
        break;
    }
    tokens_.push_back(std::move(token));
}

}  // namespace zav
