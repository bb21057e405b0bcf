/*
 * Turns a key press into an action for an edit control's command queue. A bound sequence queues
 * its command, and an unbound plain character queues an insertString call. Escape aborts the
 * running command and multiple-file work, and other keys are left unhandled.
 */
#include "commands/KeyHandler.h"

#include "commands/CommandQueue.h"
#include "commands/KeyBindingTable.h"
#include "commands/MultipleFilesStop.h"

namespace zav {

namespace {

constexpr unsigned char kEscapeCharacter = 27;

}  // namespace

std::string typedCharacterCommand(unsigned char character)
{
    switch (character) {
    case kEscapeCharacter:
        return {};
    case '"':
        // A double quote goes inside single quotes and a backslash is doubled, so the generated
        // string literal stays valid.
        return "insertString( '\"' );";
    case '\\':
        return "insertString( \"\\\\\" );";
    default:
        return "insertString( \"" + std::string(1, static_cast<char>(character)) + "\" );";
    }
}

KeyAction keyAction(KeyBindingTable& bindings, int modifiers, int key)
{
    if (key == 0)
        return {};
    KeyBindingTable::Match match = bindings.matchKey(modifiers, key);
    // The table sees Escape first, so the pending keys are updated, and Escape then aborts
    // whatever it matched.
    if (key == KeyCode::kEscape)
        return {KeyAction::Kind::abort, {}};
    if (std::holds_alternative<KeyBindingTable::NoMatchCharacter>(match)) {
        // Unbound Ctrl and Alt combinations type nothing (the window layer
        // delivers Ctrl+S as S with Ctrl held).
        if (modifiers & (Modifier::kControl | Modifier::kAlt))
            return {};
        std::string command = typedCharacterCommand(static_cast<unsigned char>(key));
        if (command.empty())
            return {};
        return {KeyAction::Kind::enqueue, std::move(command)};
    }
    if (std::string* command = std::get_if<std::string>(&match))
        return {KeyAction::Kind::enqueue, std::move(*command)};
    return {};
}

bool handleKey(KeyBindingTable& bindings, CommandQueue& queue, int modifiers, int key)
{
    KeyAction action = keyAction(bindings, modifiers, key);
    switch (action.kind) {
    case KeyAction::Kind::notHandled:
        return false;
    case KeyAction::Kind::abort:
        queue.abortCurrent();
        requestMultipleFilesStop();
        return true;
    case KeyAction::Kind::enqueue:
        // A string the queue drops, because it is full or stopping, still counts as handled, so
        // the key is not passed on.
        queue.enqueueCommand(std::move(action.command));
        return true;
    }
    return false;
}

}  // namespace zav
