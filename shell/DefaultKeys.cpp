/*
 * Binds a fixed table of key names to script snippets in the process's key binding table, one
 * bindKey per entry in table order.
 */
#include "shell/DefaultKeys.h"

#include "commands/KeyBindingTable.h"

#include <string_view>
#include <utility>

namespace zav {

void bindDefaultKeys()
{
    // Ctrl+Y and Ctrl+Shift+Z both run redo; Ctrl+N passes loadFile the name "***".
    static constexpr std::pair<std::string_view, std::string_view> kBindings[] = {
        {"Up", "lineUp();"},
        {"Down", "lineDown();"},
        {"Left", "charLeft();"},
        {"Right", "charRight();"},
        {"Home", "toLineStart();"},
        {"End", "toLineEnd();"},
        {"Delete", "deleteCharacter();"},
        // At the start of the text there is nothing before the cursor to delete.
        {"Backspace", "if (getPosition() > 0) { charLeft(); deleteCharacter(); }"},
        {"Space", "insertString( \" \" );"},
        {"Tab", "insertString( \"\\t\" );"},
        {"Return", "insertString( \"\\n\" );"},
        {"Ctrl+S", "saveFile();"},
        {"Ctrl+Z", "undo();"},
        {"Ctrl+Y", "redo();"},
        {"Ctrl+Shift+Z", "redo();"},
        {"Ctrl+Tab", "nextTab();"},
        {"Ctrl+Shift+Tab", "prevTab();"},
        {"Ctrl+W", "closeActiveWindow();"},
        {"Ctrl+N", "loadFile( \"***\", 1, 1 );"},
    };
    KeyBindingTable& keys = keyBindings();
    for (const auto& [key, command] : kBindings)
        keys.bindKey(key, command);
}

}  // namespace zav
