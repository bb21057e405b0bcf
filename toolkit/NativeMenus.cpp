/*
 * Builds Qt menus from AMenu definitions and changes them later. fill recurses through submenus
 * and stores each item's id in its QAction data. buildMenuBar does the same at the top level and
 * routes the bar's triggered signal to the chosen callback. changeItems finds actions by that id
 * for setChecked and setEnabled. popUp runs a definition as a modal pop-up menu.
 */
#include "toolkit/NativeMenus.h"

#include "menu/AMenuEntry.h"
#include "toolkit/Caret.h"
#include "toolkit/TextConversion.h"
#include "toolkit/Toolkit.h"
#include "toolkit/Window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace zav {

namespace {

QString itemText(const AMenuEntry& entry)
{
    QString text = toLabel(entry.label);
    if (entry.shortcut)
        text += u'\t' + toQString(*entry.shortcut);
    return text;
}

template <typename Change>
bool changeItems(QWidget* menus, int id, Change change)
{
    if (!menus)
        return false;
    bool found = false;
    // Every action of the bar and of its submenus, however deep: Qt keeps each
    // submenu as a child of the menu it hangs in.
    auto visit = [&](const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            // Submenu actions and separators are skipped; only actions whose data holds the id
            // match. Every match is changed, not just the first.
            if (!action->menu() && !action->isSeparator() && action->data().isValid() && action->data().toInt() == id) {
                change(*action);
                found = true;
            }
        }
    };
    visit(menus->actions());
    // findChildren searches recursively, so nested submenus are reached without a recursive visit.
    for (QMenu* menu : menus->findChildren<QMenu*>())
        visit(menu->actions());
    return found;
}

}  // namespace

namespace NativeMenus {

void fill(QMenu& menu, const AMenu& definition)
{
    for (const auto& entry : definition.entries) {
        switch (entry->type) {
        case MenuEntryType::kSeparator:
            menu.addSeparator();
            break;
        case MenuEntryType::kItem:
            menu.addAction(itemText(*entry))->setData(entry->id);
            break;
        // Any entry that is neither a separator nor an item is taken as a submenu and cast to
        // AMenu.
        default:
            fill(*menu.addMenu(toLabel(entry->label)), static_cast<const AMenu&>(*entry));
            break;
        }
    }
}

QMenuBar* buildMenuBar(const AMenu& definition, std::function<void(int)> chosen)
{
    auto* bar = new QMenuBar;
    // A native (global) menu bar would leave the frame without one on some
    // desktops; the editor lays its menu bar out itself.
    bar->setNativeMenuBar(false);
    for (const auto& entry : definition.entries) {
        switch (entry->type) {
        case MenuEntryType::kSeparator:
            bar->addSeparator();
            break;
        case MenuEntryType::kItem:
            bar->addAction(itemText(*entry))->setData(entry->id);
            break;
        default:
            fill(*bar->addMenu(toLabel(entry->label)), static_cast<const AMenu&>(*entry));
            break;
        }
    }
    // QMenuBar::triggered also fires for actions inside its submenus, so this one connection
    // covers the whole bar. Actions without data are ignored.
    QObject::connect(bar, &QMenuBar::triggered, bar, [chosen = std::move(chosen)](QAction* action) {
        if (action->data().isValid())
            chosen(action->data().toInt());
    });
    return bar;
}

bool setChecked(QWidget* menus, int id, bool checked)
{
    return changeItems(menus, id, [checked](QAction& action) {
        action.setCheckable(true);
        action.setChecked(checked);
    });
}

bool setEnabled(QWidget* menus, int id, bool enabled)
{
    return changeItems(menus, id, [enabled](QAction& action) { action.setEnabled(enabled); });
}

std::optional<int> popUp(Window& window, const AMenu& definition, Point point)
{
    // QPointer turns null if the client widget is destroyed while the menu is up, which the check
    // after exec relies on.
    QPointer<QWidget> client = window.clientHandle();
    if (!client)
        return std::nullopt;
    QMenu menu;
    fill(menu, definition);

    Caret& caret = Toolkit::instance().caret();
    // The caret is destroyed only when this window owns it. Its area is kept so that it can be
    // restored afterwards.
    const bool hadCaret = caret.owner() == &window;
    const QRect caretArea = caret.area();
    if (hadCaret)
        caret.destroy(window);
    // point.y counts from the bottom, so it is flipped against the client's height: y 10 in a
    // client 300 high becomes 290 from the top.
    const QAction* action = menu.exec(client->mapToGlobal(QPoint(point.x, client->height() - point.y)));
    // The window may have placed its caret anew, or gone, while the menu was up.
    if (hadCaret && client && !caret.owner())
        caret.create(window, client, caretArea);
    if (!action || !action->data().isValid())
        return std::nullopt;
    return action->data().toInt();
}

}  // namespace NativeMenus

}  // namespace zav
