#include "menu/MainMenu.h"

#include "commands/ZCommonCommands.h"
#include "menu/MenuDefinitions.h"
#include "menu/RecentFiles.h"
#include "script/CommandString.h"
#include "script/FunctionTable.h"

#include <string>

namespace zav {

namespace {

// Runs "name();" when a script defines name: the built-in menu must work without
// the start-up script, so a missing hook is no error.
void runHook(std::string_view name)
{
    const FunctionTable::EntryPtr entry = functionTable().lookUpFunction(name);
    if (entry && entry->body)
        executeCommandString(commonCommands(), std::string(name) + "();");
}

}  // namespace

std::unique_ptr<AMenu> currentMainMenu()
{
    MenuDefinitions& definitions = menuDefinitions();
    if (auto menu = definitions.completeMainMenu())
        return menu;
    definitions.useBuiltinMenu();
    definitions.refreshShortcuts();
    rebuildWindowMenu();
    definitions.endMainMenu();
    if (auto menu = definitions.completeMainMenu())
        return menu;
    // A script on another thread began a new main menu meanwhile: nothing to show yet.
    return std::make_unique<AMenu>("MAINMENU", MenuDefinitions::kRootId);
}

void rebuildWindowMenu()
{
    runHook("buildWindowMenu");
    menuDefinitions().refreshWindowMenuShortcuts();
}

void updateMenusForOpenedFile(std::string_view fileName)
{
    recentFiles().record(fileName);
    runHook("buildMainMenu");
    rebuildWindowMenu();
    menuDefinitions().refreshShortcuts();
}

}  // namespace zav
