#pragma once

#include "base/AObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zav {

// What an entry of a menu definition is.
namespace MenuEntryType {
inline constexpr int kSeparator = 1;
inline constexpr int kItem = 2;
inline constexpr int kSubmenu = 3;
}  // namespace MenuEntryType

// The id scripts' separators carry.
inline constexpr int kSeparatorId = 99;

// One entry of a menu definition as scripts describe it: a separator, an item or a
// submenu. The label may hold a '~' before the access key; the shortcut is the key
// text shown after the label, filled from the key bindings. The checked and enabled
// flags are what scripts last set; native menus are built without them.
class AMenuEntry : public AObject {
public:
    AMenuEntry(int type, std::string label, int id) : label(std::move(label)), type(type), id(id) {}

    // A deep copy of the entry (with a submenu's whole subtree).
    virtual std::unique_ptr<AMenuEntry> clone() const = 0;

    std::string label;
    std::optional<std::string> shortcut;
    int type;
    int id;
    int checked = 0;
    int enabled = 1;
};

// A separator or an item.
class AMenuItem : public AMenuEntry {
public:
    AMenuItem(std::string label, int id) : AMenuEntry(MenuEntryType::kItem, std::move(label), id) {}
    // A separator.
    explicit AMenuItem(int id) : AMenuEntry(MenuEntryType::kSeparator, {}, id) {}

    std::unique_ptr<AMenuEntry> clone() const override { return std::make_unique<AMenuItem>(*this); }
};

// A submenu (or a whole menu) and its entries in order.
class AMenu : public AMenuEntry {
public:
    AMenu(std::string label, int id) : AMenuEntry(MenuEntryType::kSubmenu, std::move(label), id) {}

    std::unique_ptr<AMenuEntry> clone() const override { return copy(); }
    std::unique_ptr<AMenu> copy() const;

    // The first entry with that id, searched depth first: a submenu before its own
    // entries, each entry's subtree before the next entry (this menu itself first).
    AMenuEntry* find(int id);
    const AMenuEntry* find(int id) const;
    // The same, only when the entry found is a submenu.
    AMenu* findMenu(int id);

    // Calls visit for every item (not separators or submenus) of the tree, in order.
    template <typename Visit>
    void forEachItem(Visit&& visit)
    {
        for (const auto& entry : entries) {
            if (entry->type == MenuEntryType::kSubmenu)
                static_cast<AMenu&>(*entry).forEachItem(visit);
            else if (entry->type == MenuEntryType::kItem)
                visit(*entry);
        }
    }

    std::vector<std::unique_ptr<AMenuEntry>> entries;
};

}  // namespace zav
