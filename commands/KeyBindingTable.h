#pragma once

#include "commands/KeySequence.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zav {

// The key bindings scripts make with bindKey: key sequences, each with the Z
// command string it runs, in the order they were made. A sequence bound twice
// keeps its first command; bindings are never removed.
//
// Key presses are matched one at a time against the keys pressed so far (the
// pending sequence, one for the whole program, since only the focused control gets
// keys): a full match yields the command, the beginning of a longer binding waits
// for the next key, anything else clears the pending keys.
//
// Threads: scripts bind keys on command threads while the window thread matches
// key presses and menus ask for display texts; a mutex guards the table.
class KeyBindingTable {
public:
    // No binding matched, and the key was a character (code below 256)...
    struct NoMatchCharacter {};
    // ...or a special key.
    struct NoMatchSpecial {};
    // The keys so far begin a longer binding.
    struct Wait {};
    using Match = std::variant<std::string, Wait, NoMatchCharacter, NoMatchSpecial>;

    // Binds the key string (see parseKeySequence) to command; an invalid key
    // string binds nothing (false).
    bool bindKey(std::string_view keyString, std::string_view command);

    // One key press (key code not 0). Characters match without regard to case.
    // In the second and later strokes of a sequence, the modifiers pressed may
    // also be the binding's without Ctrl: after Ctrl+K, "Ctrl+K-Ctrl+B" is
    // completed by B as well as by Ctrl+B.
    Match matchKey(int modifiers, int key);

    // The display text of the first binding whose command is exactly command.
    std::optional<std::string> bindingText(std::string_view command) const;

private:
    struct Binding {
        KeySequence keys;
        std::string command;
    };

    // Whether the binding's strokes begin with the pending ones.
    bool startsWithPending(const Binding& binding) const;

    mutable std::mutex mutex_;
    std::vector<Binding> bindings_;
    KeySequence pending_;
};

// The program's table, empty until the start-up scripts bind keys.
KeyBindingTable& keyBindings();

}  // namespace zav
