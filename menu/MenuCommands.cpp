/*
 * Script command handlers for defining menus, setting item flags, showing the pop-up menu and
 * reading the recent-files list, entered once into the common-command registry. Each handler reads
 * its arguments in order and stops at the first one missing, doing nothing and returning null
 * then. The menu-definition handlers forward to the process's MenuDefinitions, and those that
 * reach windows go through the menu host only when one exists. Only the two recent-file handlers
 * build a result.
 */
#include "menu/MenuCommands.h"

#include "commands/CommandCall.h"
#include "commands/CommonCommandRegistry.h"
#include "menu/MenuDefinitions.h"
#include "menu/MenuHost.h"
#include "menu/RecentFiles.h"

#include <mutex>

namespace zav {

namespace {

NodePtr beginMainMenu(CommandCall&)
{
    menuDefinitions().beginMainMenu();
    return nullptr;
}

NodePtr endMainMenu(CommandCall&)
{
    menuDefinitions().endMainMenu();
    return nullptr;
}

NodePtr beginPopupMenu(CommandCall&)
{
    menuDefinitions().beginPopupMenu();
    return nullptr;
}

NodePtr endPopupMenu(CommandCall&)
{
    menuDefinitions().endPopupMenu();
    return nullptr;
}

NodePtr beginSubmenuUpdate(CommandCall& call)
{
    const auto id = call.integer("id");
    // removeItems is read only once id is present; a call missing either leaves the mode and the
    // submenu as they were.
    const auto removeItems = id ? call.integer("removeItems") : std::nullopt;
    if (removeItems)
        menuDefinitions().beginSubmenuUpdate(*id, *removeItems != 0);
    return nullptr;
}

// Does nothing: the adding commands keep filling the main menu until the next beginPopupMenu or
// beginMainMenu.
NodePtr endSubmenuUpdate(CommandCall&)
{
    return nullptr;
}

NodePtr addMenu(CommandCall& call)
{
    // The arguments chain: label is read only when atId exists and menuId only when label does, so
    // a call missing any of them adds nothing.
    const auto atId = call.integer("atId");
    const std::string* label = atId ? call.string("string") : nullptr;
    const auto menuId = label ? call.integer("menuId") : std::nullopt;
    if (menuId)
        menuDefinitions().addMenu(*atId, *label, *menuId);
    return nullptr;
}

NodePtr addMenuItem(CommandCall& call)
{
    const auto atId = call.integer("atId");
    const std::string* label = atId ? call.string("string") : nullptr;
    // Same chain as addMenu, with the command read between label and menuId.
    const std::string* command = label ? call.string("command") : nullptr;
    const auto menuId = command ? call.integer("menuId") : std::nullopt;
    if (menuId)
        menuDefinitions().addMenuItem(*atId, *label, *command, *menuId);
    return nullptr;
}

NodePtr addMenuSeparator(CommandCall& call)
{
    if (const auto atId = call.integer("atId"))
        menuDefinitions().addMenuSeparator(*atId);
    return nullptr;
}

NodePtr checkMenuItem(CommandCall& call)
{
    const auto id = call.integer("id");
    const auto checked = id ? call.integer("checked") : std::nullopt;
    // The flag is stored even with no host; the host is told only when some main-menu entry has
    // that id, and any nonzero value counts as checked.
    MenuHost* host = menuHost();
    if (checked && menuDefinitions().setChecked(*id, *checked) && host)
        host->setMenuItemChecked(*id, *checked != 0);
    return nullptr;
}

NodePtr enableMenuItem(CommandCall& call)
{
    const auto id = call.integer("id");
    const auto enabled = id ? call.integer("enabled") : std::nullopt;
    // Same as checkMenuItem: stored first, passed to the host only when an entry has the id, with
    // nonzero meaning enabled.
    MenuHost* host = menuHost();
    if (enabled && menuDefinitions().setEnabled(*id, *enabled) && host)
        host->setMenuItemEnabled(*id, *enabled != 0);
    return nullptr;
}

NodePtr updateMainMenu(CommandCall&)
{
    // With no host, the request is dropped.
    if (MenuHost* host = menuHost())
        host->rebuildMenuBar();
    return nullptr;
}

NodePtr popupMenu(CommandCall& call)
{
    const auto window = call.integer("windowObject");
    const auto x = window ? call.integer("x") : std::nullopt;
    const auto y = x ? call.integer("y") : std::nullopt;
    MenuHost* host = menuHost();
    // All three of window, x and y must be present before the host shows the pop-up menu at x, y
    // for that window object.
    if (y && host)
        host->showPopupMenu(*window, *x, *y);
    return nullptr;
}

NodePtr getRecentFilesCount(CommandCall&)
{
    // The count is narrowed to a 32-bit script integer.
    return ScriptNode::makeInteger(static_cast<std::int32_t>(recentFiles().count()), true);
}

// A position outside the list yields the empty string.
NodePtr getRecentFile(CommandCall& call)
{
    const auto pos = call.integer("pos");
    if (!pos)
        return nullptr;
    std::optional<std::string> name;
    // Negative positions are kept away from the unsigned conversion, where -1 would become a huge
    // index.
    if (*pos >= 0)
        name = recentFiles().at(static_cast<std::size_t>(*pos));
    return ScriptNode::makeString(name.value_or(std::string()), true);
}

}  // namespace

void registerMenuCommands()
{
    static std::once_flag registered;
    // call_once makes every later call a no-op, even when two threads register at the same time.
    std::call_once(registered, [] {
        registerCommonCommand("beginMainMenu", beginMainMenu);
        registerCommonCommand("endMainMenu", endMainMenu);
        registerCommonCommand("beginPopupMenu", beginPopupMenu);
        registerCommonCommand("endPopupMenu", endPopupMenu);
        registerCommonCommand("beginSubmenuUpdate", beginSubmenuUpdate);
        registerCommonCommand("endSubmenuUpdate", endSubmenuUpdate);
        registerCommonCommand("addMenu", addMenu);
        registerCommonCommand("addMenuItem", addMenuItem);
        registerCommonCommand("addMenuSeparator", addMenuSeparator);
        registerCommonCommand("checkMenuItem", checkMenuItem);
        registerCommonCommand("enableMenuItem", enableMenuItem);
        registerCommonCommand("updateMainMenu", updateMainMenu);
        registerCommonCommand("popupMenu", popupMenu);
        registerCommonCommand("getRecentFilesCount", getRecentFilesCount);
        registerCommonCommand("getRecentFile", getRecentFile);
    });
}

}  // namespace zav
