#pragma once

#include "toolkit/Geometry.h"

#include <functional>
#include <optional>

class QMenu;
class QMenuBar;
class QWidget;

namespace zav {

class AMenu;
class Window;

// Native menus (Qt's menu bar and menus) built from a menu definition. Each item
// carries its id; its text is the label with the first '~' as the access key,
// followed by a tab and the shortcut text, which the menu shows right-aligned.
// Separators and submenus follow the definition. The checked and enabled flags the
// definition stores are not applied: scripts set them again after a rebuild.
// User-interface thread only.
namespace NativeMenus {

// Fills menu with the entries of definition (what the menu held stays).
void fill(QMenu& menu, const AMenu& definition);

// A menu bar whose items call chosen with their id; the caller owns it (a frame
// window takes it with setMenuBar).
QMenuBar* buildMenuBar(const AMenu& definition, std::function<void(int)> chosen);

// Sets the check mark or the enabled state of every item with that id in the menu
// bar (or menu) and its submenus; answers whether one was found.
bool setChecked(QWidget* menus, int id, bool checked);
bool setEnabled(QWidget* menus, int id, bool enabled);

// Shows definition as a pop-up menu at point (window coordinates, from the bottom
// left) of window, with the window's caret hidden meanwhile, and waits for the
// choice: the chosen item's id, or nothing when the user closed the menu.
std::optional<int> popUp(Window& window, const AMenu& definition, Point point);

}  // namespace NativeMenus

}  // namespace zav
