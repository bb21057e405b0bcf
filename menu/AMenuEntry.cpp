/*
 * Copies and searches menu trees: copy builds a new menu with deep clones of this menu's entries,
 * and the id search walks the tree depth first, with the non-const overloads reusing the const
 * one.
 */
#include "menu/AMenuEntry.h"

#include <utility>

namespace zav {

std::unique_ptr<AMenu> AMenu::copy() const
{
    auto menu = std::make_unique<AMenu>(label, id);
    menu->shortcut = shortcut;
    menu->checked = checked;
    menu->enabled = enabled;
    menu->entries.reserve(entries.size());
    // Each entry clones itself, so a submenu's clone brings its whole subtree along.
    for (const auto& entry : entries)
        menu->entries.push_back(entry->clone());
    return menu;
}

const AMenuEntry* AMenu::find(int wanted) const
{
    if (id == wanted)
        return this;
    for (const auto& entry : entries) {
        if (entry->type == MenuEntryType::kSubmenu) {
            // The submenu's own find tests its id before its entries; the first match returns, so
            // a duplicate id later in the tree is never reached.
            if (const AMenuEntry* found = static_cast<const AMenu&>(*entry).find(wanted))
                return found;
        } else if (entry->id == wanted) {
            return entry.get();
        }
    }
    return nullptr;
}

AMenuEntry* AMenu::find(int wanted)
{
    return const_cast<AMenuEntry*>(std::as_const(*this).find(wanted));
}

AMenu* AMenu::findMenu(int wanted)
{
    AMenuEntry* entry = find(wanted);
    return entry && entry->type == MenuEntryType::kSubmenu ? static_cast<AMenu*>(entry) : nullptr;
}

}  // namespace zav
