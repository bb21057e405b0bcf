#pragma once

namespace zav {

// Modifier bits of key and mouse events.
namespace Modifier {
inline constexpr int kControl = 1;
inline constexpr int kAlt = 2;
inline constexpr int kShift = 4;
}  // namespace Modifier

// Key codes: characters arrive as their code (below 256), special keys as these.
namespace KeyCode {
inline constexpr int kCharacterLimit = 256;  // codes below it are characters
inline constexpr int kUp = 257;
inline constexpr int kDown = 258;
inline constexpr int kPageUp = 259;
inline constexpr int kPageDown = 260;
inline constexpr int kInsert = 270;
inline constexpr int kDelete = 280;
inline constexpr int kHome = 281;
inline constexpr int kEnd = 282;
inline constexpr int kEscape = 283;
inline constexpr int kF1 = 284;  // F1 to F12 are 284 to 295
inline constexpr int kF12 = 295;
inline constexpr int kEnter = 296;  // a key name of key sequences; the Return key arrives as kReturn
inline constexpr int kBackspace = 297;
inline constexpr int kLeft = 298;
inline constexpr int kRight = 299;
inline constexpr int kTab = 300;
inline constexpr int kReturn = 301;
inline constexpr int kSpace = 302;
}  // namespace KeyCode

// A key as the editor sees it: modifier bits and key code.
struct KeyStroke {
    int modifiers = 0;
    int key = 0;

    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

}  // namespace zav
