/*
 * Tests the one-line query dialog. The preset is selected and replaced by typed text, and both
 * Escape and closing answer nullopt. ~ and & in the query show as written, and every such dialog
 * shares one saved position. Called from another thread, requestLine opens the dialog on the
 * test's thread and blocks until it is answered.
 */
#include "dialogs/DialogRequests.h"
#include "dialogs/QueryLineDialog.h"
#include "state/WindowGeometry.h"
#include "tests/dialogs/DialogsEnvironment.h"
#include "tests/toolkit/ToolkitEnvironment.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace zav {
namespace {

using test::pumpUntil;
using test::whenModal;

QLineEdit& lineEditOf(QueryLineDialog& dialog)
{
    // The field's outer handle is cast to the QLineEdit, so keys and selection can be checked on
    // it directly.
    return *static_cast<QLineEdit*>(dialog.field().edit().outerHandle());
}

TEST(QueryLineDialogTest, ThePresetTextIsSelectedAndReturnAcceptsWhatWasTyped)
{
    QueryLineDialog dialog(nullptr, "Go to line", "Line number:", "120");
    bool selected = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.outerHandle()));
        QLineEdit& edit = lineEditOf(dialog);
        // Checked before typing, since typing replaces the selected preset.
        selected = edit.hasFocus() && edit.selectedText() == QStringLiteral("120");
        QTest::keyClicks(&edit, "42");
        QTest::keyClick(&edit, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.run(), 1);
    EXPECT_TRUE(selected);
    // Typing over the selected 120 leaves only 42.
    EXPECT_EQ(dialog.answer(), "42");
}

TEST(QueryLineDialogTest, EscapeOrClosingAnswersNothing)
{
    // The same query is answered once by Escape and once by closing its window.
    for (const bool escape : {true, false}) {
        // Starting from a value shows that ask really writes nullopt.
        std::optional<std::string> answer = "unset";
        whenModal<QWidget>([escape](QWidget& modal) {
            if (escape)
                QTest::keyClick(modal.focusWidget(), Qt::Key_Escape);
            else
                modal.close();
        });
        answer = QueryLineDialog::ask(nullptr, "Title", "Query", "text");
        EXPECT_EQ(answer, std::nullopt) << (escape ? "escape" : "close");
    }
}

TEST(QueryLineDialogTest, AQueryTextShowsAsItStands)
{
    QueryLineDialog dialog(nullptr, "Title", "Save R&D~1.txt as:", "");
    const auto labels = dialog.outerHandle()->findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    // & is doubled so that QLabel does not take it as a mnemonic marker, and ~ is kept as it is.
    EXPECT_EQ(labels.front()->text(), QStringLiteral("Save R&&D~1.txt as:"));
}

TEST(QueryLineDialogTest, AllQueryLineDialogsShareOnePosition)
{
    // The stored geometry is cleared before and after, so the shared position neither comes from
    // nor leaks into other tests.
    windowGeometry().clear();
    {
        QueryLineDialog first(nullptr, "First title", "Query", "");
        first.setPosition(37, 211);
    }
    QueryLineDialog second(nullptr, "Another title", "Another query", "");
    // The position set on the first dialog is found by the second, whose title and query differ.
    EXPECT_EQ((Point{second.getX(), second.getY()}), (Point{37, 211}));
    windowGeometry().clear();
}

TEST(QueryLineDialogTest, AQueueThreadWaitsForTheDialogItOpensOnTheUserInterfaceThread)
{
    std::atomic<bool> done{false};
    bool waited = false;
    QString preset;
    // The dialog comes up on this thread while the queue thread waits for it.
    whenModal<QWidget>([&](QWidget& modal) {
        // Had the queue thread not been waiting for the dialog, done would already be true here.
        waited = !done.load();
        auto* edit = modal.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        preset = edit->text();
        edit->setText(QStringLiteral("new.txt"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    std::optional<std::string> answer;
    std::thread queue([&] {
        answer = requestLine(nullptr, "Rename", "New name:", "old.txt");
        done = true;
    });
    // pumpUntil runs this thread's events, so the dialog asked for from the queue thread can open
    // and be answered here.
    EXPECT_TRUE(pumpUntil([&] { return done.load(); }));
    queue.join();
    EXPECT_TRUE(waited);
    EXPECT_EQ(preset, QStringLiteral("old.txt"));
    EXPECT_EQ(answer, std::optional<std::string>("new.txt"));
}

}  // namespace
}  // namespace zav
