#pragma once

#include "base/KeyCodes.h"
#include "toolkit/Geometry.h"

namespace zav {

class AWindow;

namespace MouseButton {
inline constexpr int kNone = 0;
inline constexpr int kLeft = 1;
inline constexpr int kRight = 3;
}  // namespace MouseButton

namespace MouseEventType {
inline constexpr int kDown = 0;
inline constexpr int kUp = 1;
inline constexpr int kClick = 2;
inline constexpr int kMove = 3;
inline constexpr int kDoubleClick = 4;
inline constexpr int kTripleClick = 5;
inline constexpr int kWheel = 6;
}  // namespace MouseEventType

// Scroll-bar event codes; negative so that they cannot be mistaken for positions.
namespace ScrollCode {
inline constexpr int kPageRight = -1;
inline constexpr int kPageLeft = -2;
inline constexpr int kLineRight = -3;
inline constexpr int kLineLeft = -4;
inline constexpr int kPageUp = -5;
inline constexpr int kPageDown = -6;
inline constexpr int kLineUp = -7;
inline constexpr int kLineDown = -8;
inline constexpr int kHorizontalThumbReleased = -9;
inline constexpr int kHorizontalThumbTrack = -10;
inline constexpr int kVerticalThumbTrack = -11;
inline constexpr int kVerticalThumbReleased = -12;
}  // namespace ScrollCode

// What a mouse or key listener answers. A typed result, so that nobody can confuse
// the two families' opposite integer conventions.
enum class EventResult { notConsumed, consumed };

// The event records. The source is the window whose listeners are called (for
// button events: the control that was pressed).
struct MouseEvent {
    AWindow* source = nullptr;
    Point position;  // for wheel events: (0, lines), positive away from the user
    int button = MouseButton::kNone;
    int type = MouseEventType::kMove;
    int modifiers = 0;  // the modifier keys held at the time
};

struct KeyEvent {
    AWindow* source = nullptr;
    int modifiers = 0;
    int key = 0;
};

struct MenuEvent {
    AWindow* source = nullptr;
    int id = 0;
};

struct ButtonEvent {
    AWindow* source = nullptr;
    int id = 0;
};

struct ScrollbarEvent {
    AWindow* source = nullptr;
    int id = 0;
    int code = 0;
    int position = 0;
};

struct SelectionEvent {
    AWindow* source = nullptr;
    int index = 0;
};

struct FocusEvent {
    AWindow* source = nullptr;
    int value = 0;
};

// -1 for each value that did not change.
struct WinMoveEvent {
    AWindow* source = nullptr;
    int width = -1;
    int height = -1;
    int x = -1;
    int y = -1;
};

}  // namespace zav
