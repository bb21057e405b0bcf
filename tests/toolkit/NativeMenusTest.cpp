/*
 * Checks that a Qt menu bar is built from an AMenu tree, that check and enable marks find leaf
 * items by id, and that a pop-up menu returns the chosen id. definition() builds a two-menu tree,
 * texts() flattens a menu into a comparable string, and actionWithId finds a leaf action by the id
 * in its data. The pop-up test answers the menu from a single-shot timer, because popUp blocks,
 * and checks that the caret is hidden while the menu is open and given back afterwards.
 */
#include "menu/AMenuEntry.h"
#include "tests/toolkit/ToolkitEnvironment.h"
#include "toolkit/Caret.h"
#include "toolkit/NativeMenus.h"
#include "toolkit/Toolkit.h"
#include "toolkit/Window.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gmock/gmock.h>

#include <memory>

namespace zav {
namespace {

using ::testing::ElementsAre;
using test::pump;

// File[~Open 1, ~Save 2 (Ctrl+S), -, Recent[a&b.c 3]], ~Edit[~Undo 4 (Ctrl+Z)]
std::unique_ptr<AMenu> definition()
{
    // The root's name and id never appear in the result; only its entries become the bar's menus.
    auto root = std::make_unique<AMenu>("MAINMENU", 101);
    auto file = std::make_unique<AMenu>("~File", 10);
    file->entries.push_back(std::make_unique<AMenuItem>("~Open...", 1));
    auto save = std::make_unique<AMenuItem>("~Save", 2);
    save->shortcut = "Ctrl+S";
    file->entries.push_back(std::move(save));
    file->entries.push_back(std::make_unique<AMenuItem>(kSeparatorId));
    auto recent = std::make_unique<AMenu>("Recent", 11);
    recent->entries.push_back(std::make_unique<AMenuItem>("a&b.c", 3));
    file->entries.push_back(std::move(recent));
    root->entries.push_back(std::move(file));
    auto edit = std::make_unique<AMenu>("~Edit", 12);
    auto undo = std::make_unique<AMenuItem>("~Undo", 4);
    undo->shortcut = "Ctrl+Z";
    undo->checked = 1;  // stored flags are not applied
    undo->enabled = 0;
    edit->entries.push_back(std::move(undo));
    root->entries.push_back(std::move(edit));
    return root;
}

// The texts of a menu's actions, submenus in brackets, separators "-".
std::string texts(const QList<QAction*>& actions)
{
    std::string text;
    for (const QAction* action : actions) {
        if (!text.empty())
            text += " | ";
        // The separator check comes first, then submenus, which recurse; only leaves show their id
        // taken from data().
        if (action->isSeparator())
            text += "-";
        else if (action->menu())
            text += action->text().toStdString() + " [" + texts(action->menu()->actions()) + "]";
        else
            text += action->text().toStdString() + "=" + std::to_string(action->data().toInt());
    }
    return text;
}

QAction* actionWithId(QWidget* menus, int id)
{
    // findChildren searches at every depth, so items in submenus are found; actions with a menu
    // are skipped so a submenu's id never matches.
    for (QAction* action : menus->findChildren<QAction*>())
        if (!action->menu() && action->data().isValid() && action->data().toInt() == id)
            return action;
    return nullptr;
}

TEST(NativeMenusTest, TheMenuBarFollowsTheDefinition)
{
    std::vector<int> chosen;
    const std::unique_ptr<QMenuBar> bar(
        NativeMenus::buildMenuBar(*definition(), [&chosen](int id) { chosen.push_back(id); }));
    // '~' becomes the '&' mnemonic, a literal '&' is doubled to stay visible, a shortcut follows
    // the text after a tab, and each leaf's data holds its id.
    EXPECT_EQ(texts(bar->actions()),
              "&File [&Open...=1 | &Save\tCtrl+S=2 | - | Recent [a&&b.c=3]] | &Edit [&Undo\tCtrl+Z=4]");
    QAction* undo = actionWithId(bar.get(), 4);
    ASSERT_TRUE(undo);
    EXPECT_FALSE(undo->isChecked());
    EXPECT_TRUE(undo->isEnabled());

    actionWithId(bar.get(), 3)->trigger();
    undo->trigger();
    // Triggering actions calls the callback with their ids in the order triggered.
    EXPECT_THAT(chosen, ElementsAre(3, 4));
}

TEST(NativeMenusTest, ChecksAndEnablesFindItemsByIdAtAnyDepth)
{
    const std::unique_ptr<QMenuBar> bar(NativeMenus::buildMenuBar(*definition(), [](int) {}));
    EXPECT_TRUE(NativeMenus::setChecked(bar.get(), 3, true));
    EXPECT_TRUE(NativeMenus::setEnabled(bar.get(), 2, false));
    EXPECT_FALSE(NativeMenus::setChecked(bar.get(), 10, true));  // a submenu's id names no item
    EXPECT_FALSE(NativeMenus::setEnabled(bar.get(), 77, false));
    EXPECT_TRUE(actionWithId(bar.get(), 3)->isChecked());
    EXPECT_FALSE(actionWithId(bar.get(), 2)->isEnabled());
    NativeMenus::setChecked(bar.get(), 3, false);
    EXPECT_FALSE(actionWithId(bar.get(), 3)->isChecked());

    // A rebuild starts without the marks.
    const std::unique_ptr<QMenuBar> rebuilt(NativeMenus::buildMenuBar(*definition(), [](int) {}));
    EXPECT_FALSE(actionWithId(rebuilt.get(), 3)->isChecked());
    EXPECT_TRUE(actionWithId(rebuilt.get(), 2)->isEnabled());
}

// Answers the pop-up menu that will open: Down presses, then Return (or Escape
// when downs is negative); notes whether the caret was hidden meanwhile.
void answerPopup(int downs, bool* caretHidden)
{
    // The 50 ms delay lets popUp open the menu and enter its own loop before the answer runs.
    QTimer::singleShot(50, [downs, caretHidden] {
        *caretHidden = Toolkit::instance().caret().owner() == nullptr;
        QWidget* popup = QApplication::activePopupWidget();
        // A failed assertion here only leaves the lambda, so no keys are sent.
        ASSERT_TRUE(popup);
        auto press = [popup](int key) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(popup, &event);
        };
        for (int i = 0; i < downs; ++i)
            press(Qt::Key_Down);
        // A negative count sends Escape, which the test expects to produce no choice.
        press(downs < 0 ? Qt::Key_Escape : Qt::Key_Return);
    });
}

TEST(NativeMenusTest, APopupMenuAnswersTheChosenIdAndGivesTheCaretBack)
{
    Window window(nullptr, "popup", 0, 100, 100, 300, 200);
    window.show(true, true);
    pump();
    window.showCaret(10, 20, 2, 15);
    pump();
    const auto edit = definition();
    const AMenu& menu = static_cast<const AMenu&>(*edit->entries[0]);

    bool caretHidden = false;
    answerPopup(2, &caretHidden);  // the first Down selects Open, the second Save
    // popUp returns the chosen item's id, 2 for Save.
    EXPECT_EQ(NativeMenus::popUp(window, menu, {40, 150}), 2);
    EXPECT_TRUE(caretHidden);
    EXPECT_EQ(Toolkit::instance().caret().owner(), &window);
    // The caret comes back with y flipped: the top is 200 - 20 - 15 = 165 for a caret placed at 20
    // with height 15 in a 200-high window.
    EXPECT_EQ(Toolkit::instance().caret().area(), QRect(10, 200 - 20 - 15, 2, 15));

    answerPopup(-1, &caretHidden);
    // Escape makes popUp return no value, and the caret is given back in this case too.
    EXPECT_EQ(NativeMenus::popUp(window, menu, {40, 150}), std::nullopt);
    EXPECT_EQ(Toolkit::instance().caret().owner(), &window);
    window.hideCaret();
    pump();
}

}  // namespace
}  // namespace zav
