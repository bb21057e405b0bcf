/*
 * Compiles the text of a pattern into a linked chain of syntax elements. chain walks the pattern
 * left to right. A group recurses on the text between its parentheses, and "|" recurses on the
 * rest of the text and joins it with everything gathered before it. A "[" goes to bracketClass,
 * and ":" with a letter, numeric escapes and plain text become sets, single bytes or literal runs.
 * The gathered elements are joined by link so that each one owns its successor. Any error sets
 * failed_; every level checks it and returns null, and groups_ numbers the groups in the order
 * their "(" is met.
 */
#include "search/GrepCompiler.h"

#include "base/HexDigit.h"
#include "search/SearchText.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zav {

namespace {

using Elements = std::vector<std::unique_ptr<GrepSyntax>>;

// The characters that end a literal run.
bool endsRun(char c)
{
    switch (c) {
    case '[': case ']': case '(': case ')': case '*': case '.': case '+': case '^': case '$': case '|':
        return true;
    default:
        return false;
    }
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDecimal(char c)
{
    return c >= '0' && c <= '9';
}

void addRange(GrepGroup::Members& members, unsigned first, unsigned last)
{
    // The bounds are inclusive, and the unsigned counter lets last be 255 without wrapping, as the
    // 'i' set needs.
    for (unsigned byte = first; byte <= last; ++byte)
        members.set(byte);
}

// The named sets after ":"; an unknown letter adds nothing.
void addNamedSet(GrepGroup::Members& members, char letter)
{
    switch (letter) {
    case 'a':
        addRange(members, 'a', 'z');
        addRange(members, 'A', 'Z');
        break;
    case 'l':
        addRange(members, 'a', 'z');
        break;
    case 'u':
        addRange(members, 'A', 'Z');
        break;
    case 'n':
        addRange(members, '0', '9');
        break;
    case 'm':
        addNamedSet(members, 'a');
        addNamedSet(members, 'n');
        break;
    case 'i':
        // 'i' is the letters and digits of 'm' plus every byte from 128 to 255.
        addNamedSet(members, 'm');
        addRange(members, 128, 255);
        break;
    case 's':
        members.set(' ');
        members.set('\t');
        break;
    default:
        break;
    }
}

// The ")" that closes the "(" at `open`, counting nested pairs and stepping over
// every character after a backslash; npos when there is none.
std::size_t closingParen(std::string_view pattern, std::size_t open)
{
    // depth starts at 0 and the "(" at open raises it to 1, so the ")" that brings it back to 0
    // closes it: for "(a(b)c)" with open 0 the depth runs 1, 2, 1, 0 and the result is 6.
    int depth = 0;
    for (std::size_t at = open; at < pattern.size(); ++at) {
        if (pattern[at] == '\\') {
            // Together with the loop's own step, this skips the escaped character, so "\(" and
            // "\)" are never counted.
            ++at;
        } else if (pattern[at] == '(') {
            ++depth;
        } else if (pattern[at] == ')' && --depth == 0) {
            return at;
        }
    }
    return std::string_view::npos;
}

// Links the elements into one chain; null for none.
std::unique_ptr<GrepSyntax> link(Elements& elements)
{
    // Works from the back so that each element takes ownership of its already-linked successor:
    // for [A, B, C], C moves into B, then B into A, and the front holds the whole chain.
    for (std::size_t at = elements.size(); at > 1; --at)
        elements[at - 2]->setNext(std::move(elements[at - 1]));
    return elements.empty() ? nullptr : std::move(elements.front());
}

}  // namespace

std::optional<NumericEscape> numericEscapeAt(std::string_view pattern, std::size_t at)
{
    // Four characters are needed from at, so a cut-off escape such as a trailing "\x4" is not
    // numeric. A negative digit value rejects a hexadecimal escape.
    if (at + 4 > pattern.size() || pattern[at] != '\\')
        return std::nullopt;
    const char first = pattern[at + 1];
    if (first == 'x' || first == 'X') {
        const int high = hexDigitValue(pattern[at + 2]);
        const int low = hexDigitValue(pattern[at + 3]);
        if (high < 0 || low < 0)
            return std::nullopt;
        return NumericEscape{static_cast<unsigned char>(high * 16 + low), 4};
    }
    if (isDecimal(first) && isDecimal(pattern[at + 2]) && isDecimal(pattern[at + 3])) {
        // For example "\300" gives 300, kept as 300 % 256 = 44.
        const int value = (first - '0') * 100 + (pattern[at + 2] - '0') * 10 + (pattern[at + 3] - '0');
        return NumericEscape{static_cast<unsigned char>(value % 256), 4};
    }
    return std::nullopt;
}

std::unique_ptr<GrepSyntax> GrepCompiler::compile(std::string_view pattern)
{
    std::unique_ptr<GrepSyntax> root = chain(pattern, 0);
    // A nested call may have failed after part of the chain was built, so failed_, not a null
    // root, decides.
    return failed_ ? nullptr : std::move(root);
}

std::unique_ptr<GrepSyntax> GrepCompiler::chain(std::string_view pattern, int depth)
{
    // depth grows with every group and every "|", so nesting beyond maxNesting_ makes the pattern
    // invalid.
    if (depth > maxNesting_)
        return fail();
    Elements elements;
    std::size_t at = 0;
    while (at < pattern.size() && !failed_) {
        const char c = pattern[at];
        switch (c) {
        case '(': {
            const std::size_t close = closingParen(pattern, at);
            // An unclosed "(" and an empty "()" are both invalid.
            if (close == std::string_view::npos || close == at + 1)
                return fail();
            // The index is taken before the inner text is compiled, so an outer group gets a lower
            // number than the groups inside it.
            const int index = groups_++;
            std::unique_ptr<GrepSyntax> inner = chain(pattern.substr(at + 1, close - at - 1), depth + 1);
            if (failed_)
                return nullptr;
            elements.push_back(std::make_unique<GrepParen>(std::move(inner), index));
            at = close + 1;
            break;
        }
        case '[':
            // bracketClass gives null only after fail(), and the loop's failed_ test then ends the
            // walk without moving at.
            if (auto group = bracketClass(pattern, at))
                elements.push_back(std::move(group));
            break;
        case ')':
        case ']':
            // Any ")" or "]" reaching here has no opener, because a group's closing ")" is outside
            // the substring and a class consumes its own "]".
            return fail();
        case '*':
        case '+': {
            // A repetition needs an element before it in the same chain, so "*a" and "a|+b" are
            // invalid.
            if (elements.empty())
                return fail();
            // The repetition wraps only the last element; literalRun has already split a run's
            // last byte off, so "ab*" repeats only "b".
            std::unique_ptr<GrepSyntax> element = std::move(elements.back());
            if (c == '*')
                elements.back() = std::make_unique<GrepZeroOrMore>(std::move(element));
            else
                elements.back() = std::make_unique<GrepOneOrMore>(std::move(element));
            ++at;
            break;
        }
        case '.':
            elements.push_back(std::make_unique<GrepAnyChar>());
            ++at;
            break;
        case '^':
            elements.push_back(std::make_unique<GrepBOL>());
            ++at;
            break;
        case '$':
            elements.push_back(std::make_unique<GrepEOL>());
            ++at;
            break;
        case '|': {
            // Everything after "|" is the right alternative, everything before it
            // the left one: "|" binds weakest and nests to the right.
            const std::string_view rest = pattern.substr(at + 1);
            // A trailing "|" is invalid, but a leading one is not: "|a" gives an alternative whose
            // left side is null.
            if (rest.empty())
                return fail();
            // Each "|" nests one level deeper on the right, so a group with more than maxNesting_
            // alternatives is invalid.
            std::unique_ptr<GrepSyntax> right = chain(rest, depth + 1);
            if (failed_)
                return nullptr;
            return std::make_unique<GrepOr>(link(elements), std::move(right));
        }
        default:
            // A ":" before any letter becomes a set, even an empty one for an unknown letter;
            // otherwise the ":" is plain text.
            if (c == ':' && at + 1 < pattern.size() && isLetter(pattern[at + 1])) {
                GrepGroup::Members members;
                addNamedSet(members, pattern[at + 1]);
                elements.push_back(std::make_unique<GrepGroup>(members));
                at += 2;
            } else if (const auto escape = numericEscapeAt(pattern, at)) {
                elements.push_back(std::make_unique<GrepChar>(escape->value));
                at += escape->length;
            } else {
                literalRun(pattern, at, elements);
            }
            break;
        }
    }
    if (failed_)
        return nullptr;
    return link(elements);
}

std::unique_ptr<GrepSyntax> GrepCompiler::bracketClass(std::string_view pattern, std::size_t& at)
{
    std::size_t i = at + 1;
    // A "^" right after "[" negates the class; anywhere else it is a member.
    const bool negated = i < pattern.size() && pattern[i] == '^';
    if (negated)
        ++i;
    // first lets a "-" at the very start of the class count as a literal.
    const std::size_t first = i;
    GrepGroup::Members members;
    // The byte of the item before, for a range; -1 for none (after a named set).
    int previous = -1;
    for (;;) {
        if (i >= pattern.size())
            return fail();
        const char c = pattern[i];
        if (c == ']')
            break;
        if (c == '\\') {
            unsigned char byte = 0;
            if (const auto escape = numericEscapeAt(pattern, i)) {
                byte = escape->value;
                i += escape->length;
            } else if (i + 1 < pattern.size()) {
                byte = static_cast<unsigned char>(pattern[i + 1]);
                i += 2;
            } else {
                // A backslash as the last character leaves the class unclosed.
                return fail();
            }
            members.set(byte);
            previous = byte;
        } else if (c == ':' && i + 1 < pattern.size() && isLetter(pattern[i + 1])) {
            addNamedSet(members, pattern[i + 1]);
            previous = -1;
            i += 2;
        } else if (c == '-' && i != first && previous >= 0 && i + 1 < pattern.size() && pattern[i + 1] != ']') {
            // A range: the bytes from the item before up to, not including, the
            // character after; that one is added as the next item.
            const unsigned next = static_cast<unsigned char>(pattern[i + 1]);
            // "[a-d]" sets "a", adds "a" to "c" here, then adds "d" as the next item. A reversed
            // range such as "[d-a]" adds only its two ends.
            if (static_cast<unsigned>(previous) < next)
                addRange(members, static_cast<unsigned>(previous), next - 1);
            // After a range the next item is not a range start until it is added itself.
            previous = -1;
            ++i;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            members.set(byte);
            previous = byte;
            ++i;
        }
    }
    // Flipping covers all 256 bytes, so "[^a]" also matches line breaks.
    if (negated)
        members.flip();
    at = i + 1;
    return std::make_unique<GrepGroup>(members);
}

void GrepCompiler::literalRun(std::string_view pattern, std::size_t& at, Elements& elements)
{
    std::string text;
    std::size_t i = at;
    while (i < pattern.size() && !endsRun(pattern[i])) {
        if (pattern[i] == '\\') {
            // A numeric escape ends the run, so chain makes it a single-byte element of its own.
            if (numericEscapeAt(pattern, i))
                break;
            // A backslash makes the next character literal; a backslash that ends
            // the pattern stands for itself.
            text += i + 1 < pattern.size() ? pattern[i + 1] : '\\';
            // After a trailing backslash this steps one past the end, which the std::min below
            // corrects.
            i += 2;
        } else {
            text += pattern[i++];
        }
    }
    at = std::min(i, pattern.size());
    // A repetition after a run applies to its last byte only.
    if (text.size() >= 2 && at < pattern.size() && (pattern[at] == '*' || pattern[at] == '+')) {
        std::string last(1, text.back());
        text.pop_back();
        elements.push_back(std::make_unique<GrepString>(std::move(text)));
        elements.push_back(std::make_unique<GrepString>(std::move(last)));
    } else {
        elements.push_back(std::make_unique<GrepString>(std::move(text)));
    }
}

}  // namespace zav
