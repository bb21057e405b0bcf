/*
 * Matches key presses against bound key sequences. bindKey parses each binding and appends it
 * under the mutex, and matchKey extends the shared pending sequence and compares it stroke by
 * stroke through strokeMatches and sameKey. bindingText gives the display text of a command's
 * first binding.
 */
#include "commands/KeyBindingTable.h"

#include "commands/TextCommands.h"

namespace zav {

namespace {

bool sameKey(int pressed, int bound)
{
    // Two character codes are compared after upper-casing, so a binding to k matches K, while
    // special keys must be equal.
    if (pressed < KeyCode::kCharacterLimit && bound < KeyCode::kCharacterLimit)
        return toUpperCharacter(static_cast<unsigned char>(pressed)) == toUpperCharacter(static_cast<unsigned char>(bound));
    return pressed == bound;
}

// index is the stroke's place in the sequence, from 0; later strokes may be
// pressed without the binding's Ctrl.
bool strokeMatches(const KeyStroke& pressed, const KeyStroke& bound, std::size_t index)
{
    // For example, with Ctrl+K-Ctrl+B bound, a plain B at index 1 matches, because Ctrl is removed
    // from the bound modifiers.
    const bool modifiersMatch =
        pressed.modifiers == bound.modifiers || (index > 0 && pressed.modifiers == (bound.modifiers & ~Modifier::kControl));
    return modifiersMatch && sameKey(pressed.key, bound.key);
}

}  // namespace

bool KeyBindingTable::bindKey(std::string_view keyString, std::string_view command)
{
    std::optional<KeySequence> keys = parseKeySequence(keyString);
    if (!keys)
        return false;
    const std::lock_guard lock(mutex_);
    bindings_.push_back({std::move(*keys), std::string(command)});
    return true;
}

bool KeyBindingTable::startsWithPending(const Binding& binding) const
{
    if (binding.keys.size() < pending_.size())
        return false;
    for (std::size_t i = 0; i < pending_.size(); ++i)
        if (!strokeMatches(pending_[i], binding.keys[i], i))
            return false;
    return true;
}

KeyBindingTable::Match KeyBindingTable::matchKey(int modifiers, int key)
{
    const std::lock_guard lock(mutex_);
    pending_.push_back({modifiers, key});
    for (const Binding& binding : bindings_) {
        // Full matches are tried before prefixes and in binding order, so the first of two equal
        // sequences wins, and a complete binding runs even when a longer one begins with it.
        if (binding.keys.size() == pending_.size() && startsWithPending(binding)) {
            pending_.clear();
            return binding.command;
        }
    }
    for (const Binding& binding : bindings_)
        if (startsWithPending(binding))
            return Wait{};
    pending_.clear();
    if (key < KeyCode::kCharacterLimit)
        return NoMatchCharacter{};
    return NoMatchSpecial{};
}

std::optional<std::string> KeyBindingTable::bindingText(std::string_view command) const
{
    const std::lock_guard lock(mutex_);
    for (const Binding& binding : bindings_)
        if (binding.command == command)
            return keySequenceText(binding.keys);
    return std::nullopt;
}

KeyBindingTable& keyBindings()
{
    static KeyBindingTable table;
    return table;
}

}  // namespace zav
