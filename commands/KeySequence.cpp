/*
 * Translates between key strings as scripts write them and KeySequence values. parseKeySequence
 * runs the key-string lexer over the text and walks its tokens, gathering modifier bits until a
 * key token closes a stroke. keySequenceText goes the other way, writing modifiers in a fixed
 * order and naming keys through the same table, so both directions share one list of key names.
 */
#include "commands/KeySequence.h"

#include "script/KeyStringLexer.h"
#include "script/SourceStream.h"
#include "script/TErrorCollector.h"

#include <array>

namespace zav {

namespace {

struct KeyName {
    std::string_view name;
    int code;
};

// Key names are matched exactly and case-sensitively in both directions. F2 to F11 are counted up
// from F1, so they rely on the function-key codes being consecutive.
constexpr std::array<KeyName, 28> kKeyNames{{
    {"Up", KeyCode::kUp},
    {"Down", KeyCode::kDown},
    {"PageUp", KeyCode::kPageUp},
    {"PageDown", KeyCode::kPageDown},
    {"Insert", KeyCode::kInsert},
    {"Delete", KeyCode::kDelete},
    {"Home", KeyCode::kHome},
    {"End", KeyCode::kEnd},
    {"Escape", KeyCode::kEscape},
    {"F1", KeyCode::kF1},
    {"F2", KeyCode::kF1 + 1},
    {"F3", KeyCode::kF1 + 2},
    {"F4", KeyCode::kF1 + 3},
    {"F5", KeyCode::kF1 + 4},
    {"F6", KeyCode::kF1 + 5},
    {"F7", KeyCode::kF1 + 6},
    {"F8", KeyCode::kF1 + 7},
    {"F9", KeyCode::kF1 + 8},
    {"F10", KeyCode::kF1 + 9},
    {"F11", KeyCode::kF1 + 10},
    {"F12", KeyCode::kF12},
    {"Enter", KeyCode::kEnter},
    {"Backspace", KeyCode::kBackspace},
    {"Left", KeyCode::kLeft},
    {"Right", KeyCode::kRight},
    {"Tab", KeyCode::kTab},
    {"Return", KeyCode::kReturn},
    {"Space", KeyCode::kSpace},
}};

// The modifier bit a keyword names, or 0.
int modifierBit(std::string_view word)
{
    if (word == "Ctrl")
        return Modifier::kControl;
    if (word == "Alt")
        return Modifier::kAlt;
    if (word == "Shift")
        return Modifier::kShift;
    return 0;
}

// The code of a key keyword; 0 for a modifier named a second time.
int keyCode(std::string_view word)
{
    for (const KeyName& key : kKeyNames)
        if (key.name == word)
            return key.code;
    return 0;
}

std::string_view keyName(int code)
{
    // Checked before the table, so Escape is shown as ESC even though scripts write it as Escape.
    if (code == KeyCode::kEscape)
        return "ESC";
    for (const KeyName& key : kKeyNames)
        if (key.code == code)
            return key.name;
    // A code found in neither place gives an empty name, so the stroke shows only its modifiers.
    return {};
}

}  // namespace

std::optional<KeySequence> parseKeySequence(std::string_view text)
{
    SourceStream stream = SourceStream::fromString(text);
    KeyStringLexer lexer(stream, errorCollector());
    const std::vector<Token>& tokens = lexer.tokenize();

    KeySequence sequence;
    int modifiers = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        // Only a modifier not yet set in this stroke takes the modifier branch; a repeated one
        // falls through to the key branch, where keyCode gives 0.
        const int bit = token.kind == TokenKind::Keyword ? modifierBit(token.text) : 0;
        if (bit != 0 && (modifiers & bit) == 0) {
            // A modifier must be joined to what follows by "+".
            if (i + 1 == tokens.size() || tokens[i + 1].kind != TokenKind::Operator || tokens[i + 1].text[0] != '+')
                return std::nullopt;
            modifiers |= bit;
            // Skips the "+" just checked.
            ++i;
        } else if (token.kind == TokenKind::Keyword) {
            sequence.push_back({modifiers, keyCode(token.text)});
            modifiers = 0;
        } else if (token.kind == TokenKind::Identifier || token.kind == TokenKind::Number) {
            // The token's first byte, read unsigned so characters above 127 keep positive codes;
            // "abc" binds 'a'.
            sequence.push_back({modifiers, static_cast<unsigned char>(token.text[0])});
            modifiers = 0;
        } else if (token.kind == TokenKind::Operator && token.text[0] == '-' && modifiers == 0) {
            continue;  // between two strokes
        } else {
            return std::nullopt;
        }
    }
    // Rejects a trailing "Ctrl+" with no key, and a text with no strokes. Example: "Ctrl+K-Ctrl+B"
    // gives {Ctrl,'K'} then {Ctrl,'B'}.
    if (sequence.empty() || modifiers != 0)
        return std::nullopt;
    return sequence;
}

std::string keySequenceText(const KeySequence& sequence)
{
    std::string text;
    for (const KeyStroke& stroke : sequence) {
        if (!text.empty())
            text += '-';
        if (stroke.modifiers & Modifier::kControl)
            text += "Ctrl+";
        if (stroke.modifiers & Modifier::kShift)
            text += "Shift+";
        if (stroke.modifiers & Modifier::kAlt)
            text += "Alt+";
        // Code 0, from a repeated modifier, is not written as a character; it is looked up as a
        // name instead.
        if (stroke.key > 0 && stroke.key < KeyCode::kCharacterLimit)
            text += static_cast<char>(stroke.key);
        else
            text += keyName(stroke.key);
    }
    return text;
}

}  // namespace zav
