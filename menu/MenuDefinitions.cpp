/*
 * Keeps the scripts' main and pop-up menu definitions behind one mutex: begin calls replace a menu
 * with an empty root and choose which one the adding calls fill, end calls mark it complete, and
 * readers take copies only of complete menus. Adding finds the parent submenu by id in the menu of
 * the current mode and, for items, binds the id's command in that mode's table. The built-in menu
 * can replace the main menu, and shortcuts are refreshed from the main commands table and the key
 * bindings.
 */
#include "menu/MenuDefinitions.h"

#include "commands/KeyBindingTable.h"
#include "menu/IdCommandTable.h"

namespace zav {

namespace {

std::unique_ptr<AMenu> emptyMenu(std::string_view name)
{
    // Every root carries kRootId, so adding with atId 101 puts entries at the top level.
    return std::make_unique<AMenu>(std::string(name), MenuDefinitions::kRootId);
}

// The ids and commands of the built-in menu.
struct BuiltinItem {
    // The label, the id that both the entry and the command table use, and the command string
    // bound to that id.
    std::string_view label;
    int id;
    std::string_view command;
};
constexpr int kBuiltinFileMenu = 103;
constexpr int kBuiltinWindowMenu = 104;
// The built-in menu stands in when the start-up script failed, so its items call
// built-in commands only: no script function of that script is there to call.
constexpr BuiltinItem kOpen{"~Open...", 105,
                            "name = loadDialog( \"Open\", \"\" ); if (name != \"\") loadFile( name, 0, 1 );"};
constexpr BuiltinItem kSave{"~Save", 106, "saveFile();"};
constexpr BuiltinItem kQuit{"~Quit...", 107, "closeFrameWindow();"};

}  // namespace

// Both menus start empty and incomplete, so completeMainMenu and completePopupMenu yield nothing
// until a script ends them.
MenuDefinitions::MenuDefinitions(IdCommandTable& mainCommands, IdCommandTable& popupCommands)
    : mainCommands_(mainCommands), popupCommands_(popupCommands), main_(emptyMenu("MAINMENU")),
      popup_(emptyMenu("POPUPMENU"))
{
}

void MenuDefinitions::beginMainMenu()
{
    const std::lock_guard lock(mutex_);
    main_ = emptyMenu("MAINMENU");
    mainComplete_ = false;
    // The window submenu is forgotten with the old tree, so refreshWindowMenuShortcuts does
    // nothing until beginSubmenuUpdate or useBuiltinMenu sets it again.
    windowMenu_.reset();
    mode_ = Mode::main;
}

void MenuDefinitions::endMainMenu()
{
    const std::lock_guard lock(mutex_);
    mainComplete_ = true;
}

void MenuDefinitions::beginPopupMenu()
{
    const std::lock_guard lock(mutex_);
    popup_ = emptyMenu("POPUPMENU");
    popupComplete_ = false;
    mode_ = Mode::popup;
}

void MenuDefinitions::endPopupMenu()
{
    const std::lock_guard lock(mutex_);
    popupComplete_ = true;
}

void MenuDefinitions::beginSubmenuUpdate(int id, bool removeItems)
{
    const std::lock_guard lock(mutex_);
    // Switches to main mode before the search, so the following adding calls fill the main menu
    // even when the id is not found.
    mode_ = Mode::main;
    AMenuEntry* entry = main_->find(id);
    if (!entry)
        return;
    // The submenu with id kWindowMenuId becomes the window submenu only when some main-menu entry
    // has that id.
    if (id == kWindowMenuId)
        windowMenu_ = id;
    // When the id names an item or separator, nothing is removed.
    if (removeItems && entry->type == MenuEntryType::kSubmenu)
        static_cast<AMenu*>(entry)->entries.clear();
}

void MenuDefinitions::addMenu(int atId, std::string_view label, int menuId)
{
    const std::lock_guard lock(mutex_);
    // The search starts at the root, so atId kRootId (101) adds to the top level; with duplicate
    // ids the first submenu found depth first receives the entry.
    if (AMenu* menu = menuOfMode().findMenu(atId))
        menu->entries.push_back(std::make_unique<AMenu>(std::string(label), menuId));
}

void MenuDefinitions::addMenuItem(int atId, std::string_view label, std::string_view command, int menuId)
{
    const std::lock_guard lock(mutex_);
    if (AMenu* menu = menuOfMode().findMenu(atId)) {
        menu->entries.push_back(std::make_unique<AMenuItem>(std::string(label), menuId));
        // The binding is made only when the parent was found, into the table of the mode being
        // filled, so pop-up items bind their ids only in the pop-up table.
        commandsOfMode().bind(menuId, command);
    }
}

void MenuDefinitions::addMenuSeparator(int atId)
{
    const std::lock_guard lock(mutex_);
    if (AMenu* menu = menuOfMode().findMenu(atId))
        menu->entries.push_back(std::make_unique<AMenuItem>(kSeparatorId));
}

bool MenuDefinitions::setChecked(int id, int checked)
{
    const std::lock_guard lock(mutex_);
    // Only the main menu is searched, whatever the mode; the first entry found depth first takes
    // the flag, which can be a submenu, a separator or the root itself.
    AMenuEntry* entry = main_->find(id);
    if (entry)
        entry->checked = checked;
    return entry != nullptr;
}

bool MenuDefinitions::setEnabled(int id, int enabled)
{
    const std::lock_guard lock(mutex_);
    AMenuEntry* entry = main_->find(id);
    if (entry)
        entry->enabled = enabled;
    return entry != nullptr;
}

std::unique_ptr<AMenu> MenuDefinitions::completeMainMenu() const
{
    const std::lock_guard lock(mutex_);
    // The copy is made under the lock, so later script edits do not reach the tree the caller
    // holds.
    return mainComplete_ ? main_->copy() : nullptr;
}

std::unique_ptr<AMenu> MenuDefinitions::completePopupMenu() const
{
    const std::lock_guard lock(mutex_);
    return popupComplete_ ? popup_->copy() : nullptr;
}

void MenuDefinitions::useBuiltinMenu()
{
    // The tree is built before the lock is taken, so the lock is held only to swap the new root
    // in.
    auto menu = emptyMenu("MAINMENU");
    auto file = std::make_unique<AMenu>("~File", kBuiltinFileMenu);
    file->entries.push_back(std::make_unique<AMenuItem>(std::string(kOpen.label), kOpen.id));
    file->entries.push_back(std::make_unique<AMenuItem>(std::string(kSave.label), kSave.id));
    file->entries.push_back(std::make_unique<AMenuItem>(kSave.id));
    file->entries.push_back(std::make_unique<AMenuItem>(std::string(kQuit.label), kQuit.id));
    menu->entries.push_back(std::move(file));
    menu->entries.push_back(std::make_unique<AMenu>("~Window", kBuiltinWindowMenu));
    for (const BuiltinItem& item : {kOpen, kSave, kQuit})
        mainCommands_.bind(item.id, item.command);

    const std::lock_guard lock(mutex_);
    main_ = std::move(menu);
    // Left incomplete so that the caller can refresh shortcuts and rebuild the window menu before
    // endMainMenu, as currentMainMenu does.
    mainComplete_ = false;
    // The built-in Window submenu becomes the window submenu although its id is not kWindowMenuId.
    windowMenu_ = kBuiltinWindowMenu;
}

void MenuDefinitions::refreshShortcuts()
{
    const std::lock_guard lock(mutex_);
    refreshShortcuts(*main_);
}

void MenuDefinitions::refreshWindowMenuShortcuts()
{
    const std::lock_guard lock(mutex_);
    // With no window submenu set, or its id no longer naming a submenu in the main menu, nothing
    // is refreshed.
    if (AMenu* menu = windowMenu_ ? main_->findMenu(*windowMenu_) : nullptr)
        refreshShortcuts(*menu);
}

// Called with mutex_ held by both public overloads. Shortcut text always comes from the main
// commands table: an item whose id has a command there gets that command's key text, and an
// unbound id clears the shortcut.
void MenuDefinitions::refreshShortcuts(AMenu& menu)
{
    menu.forEachItem([this](AMenuEntry& item) {
        const std::optional<std::string> command = mainCommands_.command(item.id);
        item.shortcut = command ? keyBindings().bindingText(*command) : std::nullopt;
    });
}

MenuDefinitions& menuDefinitions()
{
    // Made on first use over the two process tables, which are function statics too and so exist
    // before this constructor stores references to them.
    static MenuDefinitions definitions(mainMenuCommands(), popupMenuCommands());
    return definitions;
}

}  // namespace zav
