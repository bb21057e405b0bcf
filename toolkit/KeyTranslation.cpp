/*
 * Turns a Qt key press into the editor's key strokes. specialCode maps navigation, editing and
 * function keys to key codes, and characterOf picks the character typed and the code it is
 * delivered with. translateKey joins both with the modifier bits, so one press can yield a
 * key-down stroke, a character stroke or both. composedCharacter maps a character committed by an
 * input method into the editor's encoding.
 */
#include "toolkit/KeyTranslation.h"

#include "platform/Cp1252.h"
#include "toolkit/Events.h"

#include <QList>
#include <QString>

namespace zav {

namespace {

// Tab and Backtab both give kTab, and F1 to F12 map in order from kF1, so Qt::Key_F5 gives kF1 +
// 4; any other key answers nothing.
std::optional<int> specialCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return KeyCode::kTab;
    case Qt::Key_Escape: return KeyCode::kEscape;
    case Qt::Key_PageUp: return KeyCode::kPageUp;
    case Qt::Key_PageDown: return KeyCode::kPageDown;
    case Qt::Key_End: return KeyCode::kEnd;
    case Qt::Key_Home: return KeyCode::kHome;
    case Qt::Key_Left: return KeyCode::kLeft;
    case Qt::Key_Up: return KeyCode::kUp;
    case Qt::Key_Right: return KeyCode::kRight;
    case Qt::Key_Down: return KeyCode::kDown;
    case Qt::Key_Insert: return KeyCode::kInsert;
    case Qt::Key_Delete: return KeyCode::kDelete;
    default: break;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return KeyCode::kF1 + (qtKey - Qt::Key_F1);
    return std::nullopt;
}

// The character typed and the code it is delivered with.
struct Character {
    int typed;
    int delivered;
};

std::optional<Character> characterOf(int qtKey, bool control, const QString& text)
{
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Character{'\t', KeyCode::kTab};
    case Qt::Key_Escape: return Character{27, 27};
    case Qt::Key_Backspace: return Character{'\b', KeyCode::kBackspace};
    case Qt::Key_Return:
    case Qt::Key_Enter: return Character{'\r', KeyCode::kReturn};
    case Qt::Key_Space: return Character{' ', KeyCode::kSpace};
    default: break;
    }
    // Arrows, paging keys, Insert, Delete and function keys type no character, even if Qt reports
    // text for them.
    if (specialCode(qtKey))
        return std::nullopt;
    // Control with a letter types 1 to 26 and is delivered as the upper-case letter: Control+C
    // types 3 and is delivered as 'C'.
    if (control && qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return Character{qtKey - Qt::Key_A + 1, 'A' + (qtKey - Qt::Key_A)};
    if (!text.isEmpty()) {
        // Only the first code point of the text counts. One with no byte in the editor's encoding,
        // or mapping to 0, gives no character.
        if (const auto byte = platform::unicodeToCp1252(text.toUcs4().front()); byte && *byte != 0)
            return Character{*byte, *byte};
        return std::nullopt;
    }
    // Control with a digit or punctuation key may type nothing; it still is that key.
    if (control && qtKey > ' ' && qtKey <= 0xFF)
        return Character{qtKey, qtKey};
    return std::nullopt;
}

}  // namespace

int modifierBits(Qt::KeyboardModifiers modifiers)
{
    int bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= Modifier::kShift;
    if (modifiers & Qt::ControlModifier)
        bits |= Modifier::kControl;
    if (modifiers & Qt::AltModifier)
        bits |= Modifier::kAlt;
    return bits;
}

TranslatedKey translateKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text)
{
    TranslatedKey translated;
    const int bits = modifierBits(modifiers);
    if (const auto code = specialCode(qtKey))
        translated.special = KeyStroke{bits, *code};
    const bool control = (bits & Modifier::kControl) != 0;
    if (const auto character = characterOf(qtKey, control, text)) {
        // When Control is held, Alt is dropped from the character stroke, so Control+Alt+letter is
        // delivered with Control alone.
        int characterBits = bits & (Modifier::kShift | Modifier::kControl);
        if (!control)
            characterBits |= bits & Modifier::kAlt;
        translated.character = character->typed;
        translated.characterStroke = KeyStroke{characterBits, character->delivered};
    }
    return translated;
}

std::optional<int> composedCharacter(char32_t codePoint)
{
    // Control characters below space give nothing. A committed space is delivered with the kSpace
    // code, as a typed space is.
    if (codePoint < ' ')
        return std::nullopt;
    if (codePoint == ' ')
        return KeyCode::kSpace;
    if (const auto byte = platform::unicodeToCp1252(codePoint))
        return *byte;
    return std::nullopt;
}

}  // namespace zav
