/*
 * Checks the user interface used when no window is shown. Each message box prints "title: text" to
 * the given error stream and is answered without asking: Ok for the warning and information types,
 * Cancel for the question types. A replace question is answered kNobodyToAsk. The clipboard is an
 * in-memory byte string, and setUserInterface installs a global implementation or, given null,
 * goes back to the default one.
 */
#include "base/HeadlessUserInterface.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zav {
namespace {

TEST(HeadlessUserInterface, MessageBoxesGoToTheErrorStreamAndAreAnsweredWithoutAsking)
{
    struct Case {
        int type;
        int answer;
    };
    const Case cases[] = {
        {MessageBox::kWarning, MessageBox::kAnswerOk},
        {MessageBox::kWarningOk, MessageBox::kAnswerOk},
        {MessageBox::kInformation, MessageBox::kAnswerOk},
        {MessageBox::kQuestion, MessageBox::kAnswerCancel},
        {MessageBox::kWarningYesNoCancel, MessageBox::kAnswerCancel},
        {MessageBox::kWarningYesNo, MessageBox::kAnswerCancel},
        {0, MessageBox::kAnswerOk},
        {0x31, MessageBox::kAnswerCancel},
    };
    for (const Case& c : cases) {
        // A fresh stream for each case, so each message's output is checked alone.
        std::ostringstream errors;
        HeadlessUserInterface ui(errors);
        EXPECT_EQ(ui.showMessage("Title", "Text", c.type), c.answer) << "type " << c.type;
        EXPECT_EQ(errors.str(), "Title: Text\n");
    }
}

TEST(HeadlessUserInterface, AReplaceQuestionIsAnsweredAtOnceWithNobodyToAsk)
{
    std::ostringstream errors;
    HeadlessUserInterface ui(errors);
    // Answered without writing anything to the error stream.
    EXPECT_EQ(ui.askReplace({"found", "replacement", true}), ReplaceAnswer::kNobodyToAsk);
    EXPECT_EQ(errors.str(), "");
}

TEST(HeadlessUserInterface, TheClipboardKeepsZeroBytes)
{
    std::ostringstream errors;
    HeadlessUserInterface ui(errors);
    // Before any copy, the paste result tests false.
    EXPECT_FALSE(ui.pasteFromClipboard());
    // The three bytes include a zero, so the clipboard must keep length and not stop at the
    // terminator.
    ui.copyToClipboard(std::string("a\0b", 3));
    EXPECT_EQ(ui.pasteFromClipboard(), std::string("a\0b", 3));
}

TEST(UserInterface, AnInstalledImplementationReplacesTheHeadlessOne)
{
    std::ostringstream errors;
    HeadlessUserInterface mine(errors);
    setUserInterface(&mine);
    EXPECT_EQ(&userInterface(), &mine);
    // Null restores the default before mine goes out of scope, so the global is not left pointing
    // at a destroyed object.
    setUserInterface(nullptr);
    EXPECT_NE(&userInterface(), &mine);
}

}  // namespace
}  // namespace zav
