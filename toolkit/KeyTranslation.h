#pragma once

#include "base/KeyCodes.h"

#include <Qt>

#include <optional>

class QString;

namespace zav {

// A Qt key press becomes up to two events, which the editor's key bindings and
// dialogs expect: a key-down event for the special keys (arrows,
// paging keys, Insert, Delete, Escape, Tab, function keys) and a character event
// for keys that type a character (including Tab, Escape, Backspace and Return).
struct TranslatedKey {
    std::optional<KeyStroke> special;
    // The character as typed (9 Tab, 13 Return, 27 Escape, 1-26 Control+letter,
    // else its byte in the editor's encoding), for dialog navigation...
    std::optional<int> character;
    // ...and as it is delivered: Control+letter as the upper-case letter with
    // modifier 1, Backspace 297, Tab 300, Return 301, Space 302. Alt counts only
    // without Control.
    std::optional<KeyStroke> characterStroke;
};

// Shift 4, Control 1, Alt 2.
int modifierBits(Qt::KeyboardModifiers modifiers);

TranslatedKey translateKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text);

// The character delivered by a commit of an input method (a composed character).
std::optional<int> composedCharacter(char32_t codePoint);

}  // namespace zav
