#pragma once

#include <string>

namespace zav {

class CommandQueue;
class KeyBindingTable;

// The Z command that types one character: insertString( "c" ), with the double
// quote in single quotes and the backslash doubled. Empty for the Escape character
// (27), which types nothing.
std::string typedCharacterCommand(unsigned char character);

// What an edit control does with one key press.
struct KeyAction {
    enum class Kind {
        notHandled,  // left to the control (a special key, a key waiting for the rest of its sequence)
        abort,       // Escape: stop the running command and any multiple-file run
        enqueue,     // run command on the control's queue
    };
    Kind kind = Kind::notHandled;
    std::string command;
};

// Looks the key press up in the bindings (which always sees it, so that a pending
// sequence goes on or ends) and decides: Escape aborts, bound or not; a bound key
// runs its command; an unbound character typed without Ctrl or Alt types itself;
// anything else is not handled.
KeyAction keyAction(KeyBindingTable& bindings, int modifiers, int key);

// The edit control's key handling, called by the window layer for every key
// press: carries out keyAction on the control's queue. True when the key was
// handled. A key code of 0 is never handled.
bool handleKey(KeyBindingTable& bindings, CommandQueue& queue, int modifiers, int key);

}  // namespace zav
