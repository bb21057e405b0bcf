/*
 * Tests the replace question dialog. Every button, Escape, Return and the close box must reach the
 * caller through requestReplaceAnswer, which is called from a second thread. The single-file form
 * lacks the two file buttons and stores its geometry under its own key. The texts are shown
 * literally and cut when long. placeY puts the dialog above the matched line, or below it when the
 * screen has no room.
 */
#include "dialogs/DialogRequests.h"
#include "dialogs/QueryReplaceDialog.h"
#include "tests/dialogs/DialogsEnvironment.h"
#include "tests/toolkit/ToolkitEnvironment.h"
#include "toolkit/WindowRegistry.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace zav {
namespace {

using test::pumpUntil;
using test::whenModal;

// How the user answers: a button, or a key.
enum class Press { button, escape, returnKey, closeBox };

struct AnswerCase {
    const char* name;
    bool multiFile;
    Press press;
    int answer;  // the button's answer, and what the dialog must give
};

TEST(QueryReplaceDialogTest, EveryAnswerReachesTheReplaceThatAsked)
{
    // Return answers kReplace and Escape or closing answers kCancel. Only the multi-file form has
    // Replace in All Files and Skip File.
    const AnswerCase cases[] = {
        {"replace", false, Press::button, ReplaceAnswer::kReplace},
        {"skip", false, Press::button, ReplaceAnswer::kSkip},
        {"replace all", false, Press::button, ReplaceAnswer::kReplaceAll},
        {"cancel", false, Press::button, ReplaceAnswer::kCancel},
        {"Return presses replace", false, Press::returnKey, ReplaceAnswer::kReplace},
        {"Escape cancels", false, Press::escape, ReplaceAnswer::kCancel},
        {"closing cancels", false, Press::closeBox, ReplaceAnswer::kCancel},
        {"multi-file replace", true, Press::button, ReplaceAnswer::kReplace},
        {"multi-file skip", true, Press::button, ReplaceAnswer::kSkip},
        {"multi-file replace all", true, Press::button, ReplaceAnswer::kReplaceAll},
        {"replace in all files", true, Press::button, ReplaceAnswer::kReplaceInAllFiles},
        {"skip file", true, Press::button, ReplaceAnswer::kSkipFile},
        {"multi-file cancel", true, Press::button, ReplaceAnswer::kCancel},
        {"multi-file Escape", true, Press::escape, ReplaceAnswer::kCancel},
    };
    for (const AnswerCase& c : cases) {
        whenModal<QWidget>([&](QWidget& modal) {
            // WindowRegistry maps the Qt widget back to the toolkit dialog, whose buttonFor gives
            // the button for an answer.
            auto* dialog = dynamic_cast<QueryReplaceDialog*>(WindowRegistry::windowFor(&modal));
            ASSERT_NE(dialog, nullptr) << c.name;
            // Focus and keys need the window to be active, so the test waits for that first.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&modal));
            QWidget* focus = modal.focusWidget();
            switch (c.press) {
            case Press::button: dialog->buttonFor(c.answer)->press(); break;
            case Press::escape: QTest::keyClick(focus, Qt::Key_Escape); break;
            case Press::returnKey: QTest::keyClick(focus, Qt::Key_Return); break;
            case Press::closeBox: modal.close(); break;
            }
        });
        // The replace asks from its command queue's thread, as it will.
        std::atomic<int> answer{-1};
        // requestReplaceAnswer blocks the queue thread while pumpUntil runs this thread's events,
        // so the dialog can show and be answered. -1 marks that no answer has come yet, because
        // the loop takes any value of 0 or more as the answer.
        std::thread queue([&] { answer = requestReplaceAnswer(nullptr, {"needle", "thread", c.multiFile, std::nullopt}); });
        EXPECT_TRUE(pumpUntil([&] { return answer.load() >= 0; })) << c.name;
        queue.join();
        EXPECT_EQ(answer.load(), c.answer) << c.name;
    }
}

TEST(QueryReplaceDialogTest, TheSingleFileFormHasNoFileButtons)
{
    QueryReplaceDialog single(nullptr, {"a", "b", false, std::nullopt});
    EXPECT_EQ(single.buttonFor(ReplaceAnswer::kReplaceInAllFiles), nullptr);
    EXPECT_EQ(single.buttonFor(ReplaceAnswer::kSkipFile), nullptr);
    // Replace is the default button, which is why Return answers kReplace.
    EXPECT_TRUE(single.buttonFor(ReplaceAnswer::kReplace)->isDefault());
    QueryReplaceDialog multi(nullptr, {"a", "b", true, std::nullopt});
    EXPECT_GT(multi.height(), single.height());
    // Each form keeps its saved geometry under its own key.
    EXPECT_EQ(QueryReplaceDialog::geometryKeyFor(false), "SQueryReplaceDialog");
    EXPECT_EQ(QueryReplaceDialog::geometryKeyFor(true), "MQueryReplaceDialog");
}

TEST(QueryReplaceDialogTest, TheTextsShowAsTheyStand)
{
    // ~ is kept, & is doubled for QLabel and \r\n becomes two spaces. The 300-character text is
    // cut to 200 x's followed by an ellipsis, U+2026.
    QueryReplaceDialog dialog(nullptr, {"a~b & c\r\nd", std::string(300, 'x'), false, std::nullopt});
    QStringList texts;
    for (const QLabel* label : dialog.outerHandle()->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("a~b && c  d"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QString(200, u'x') + QChar(0x2026))) << texts.join(u'|').toStdString();
}

TEST(QueryReplaceDialogTest, ItStandsAboveTheMatchedLineOrBelowWhenThereIsNoRoom)
{
    struct Case {
        Rect line;
        int expected;
    };
    const int height = 150;
    const int screen = 1000;
    // Worked example with a 150-high dialog and a 1000-high screen. A line at 300 has its top at
    // 320, so the dialog goes at 330. A line at 830 has its top at 850, and 860 + 150 exceeds
    // 1000, so the dialog goes below at 830 - 10 - 150 = 670. A line at 820 gives 850 + 150 =
    // 1000, which still fits.
    const Case cases[] = {
        {{0, 300, 800, 20}, 330},        // 10 above the line's top
        {{0, 830, 800, 20}, 670},        // no room above: 10 below
        {{0, 820, 800, 20}, 850},        // just room above
    };
    for (const Case& c : cases)
        EXPECT_EQ(QueryReplaceDialog::placeY(c.line, height, screen), c.expected) << c.line.y;
}

}  // namespace
}  // namespace zav
