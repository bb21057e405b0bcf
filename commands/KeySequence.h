#pragma once

#include "base/KeyCodes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

// The keys of one binding, pressed one after another ("Ctrl+K-Ctrl+B" is two).
using KeySequence = std::vector<KeyStroke>;

// Reads a key string as scripts write it for bindKey: strokes joined by "-", each
// a key with modifiers before it joined by "+" ("Ctrl+Shift+F1"). Modifier and key
// names are case-sensitive ("Ctrl", "Alt", "Shift"; "Up", "PageDown", "F5",
// "Escape", "Space", ...); any other word or number stands for its first
// character, as written. A modifier named twice in one stroke is a stroke of its
// own with key code 0. Nothing when the string is not a valid sequence: no
// strokes, a modifier without its "+", a "+" or "-" out of place, a quoted text.
// Lexical errors (an unclosed quote) go to the process's error collector.
//
// Because runs of "+" and "-" read as one operator, those two characters
// themselves cannot be bound.
std::optional<KeySequence> parseKeySequence(std::string_view text);

// How menus show a sequence: per stroke "Ctrl+", "Shift+", "Alt+" (in that order)
// before the key's name ("ESC" for Escape) or the character as bound; strokes
// joined by "-".
std::string keySequenceText(const KeySequence& sequence);

}  // namespace zav
