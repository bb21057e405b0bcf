/*
 * Drives the edit control's dialog commands from script strings and checks what each dialog
 * offered and what the script got back. Each test first registers an answer with test::whenModal
 * and then calls run. run queues the command and pumps this thread's events until the queue is
 * idle, so the handler answers the modal dialog while the command waits for it. The answer becomes
 * visible as text the script inserted into the scratch buffer, which text() reads back.
 */
#include "editwindow/EditControl.h"

#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "commands/BuiltinCommands.h"
#include "commands/CommandQueue.h"
#include "script/ScriptModule.h"
#include "script/TErrorCollector.h"
#include "tests/dialogs/DialogsEnvironment.h"
#include "tests/support/TempDirectory.h"
#include "tests/toolkit/ToolkitEnvironment.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zav {
namespace {

// The dialog commands run on the control's queue thread: the dialog comes up on
// this thread, the test answers it, and the command goes on with the answer.
class EditControlDialogsTest : public ::testing::Test {
protected:
    EditControlDialogsTest()
    {
        enterBuiltinCommands();
        // Marking the buffer loaded lets the control create its views at once; commands sent
        // before a load ends are held until it ends.
        buffer.notifyLoaded(false, false);
        control = std::make_unique<EditControl>(nullptr, buffer, 0, 0, 400, 200);
        control->setVisible(true);
        // Pumping here shows the control before the first command asks for a dialog on this
        // thread.
        test::pump();
    }

    // Runs the command string and waits for it, serving its dialogs meanwhile.
    void run(const std::string& command)
    {
        control->queue().enqueueCommand(command);
        // Each check waits on the queue only briefly, so events keep flowing between checks; after
        // ten seconds the assertion fails and prints the command.
        ASSERT_TRUE(test::pumpUntil([&] { return control->queue().waitUntilIdle(1); }, 10'000)) << command;
    }

    std::string text()
    {
        ReadAccess access(buffer);
        // Copies the whole buffer under a read access, from position 0 to its size.
        return buffer.copyText(access.slot(), 0, buffer.size());
    }

    test::TempDirectory directory;
    TextBuffer buffer{"*scratch-dialogs*"};
    std::unique_ptr<EditControl> control;
};

// Types into the line dialog and presses Return; notes what it offered.
void answerLine(QString typed, QString* offered = nullptr, QString* title = nullptr)
{
    // The handler takes the pointers by value; they point at the calling test's locals, which
    // outlive the run that shows the dialog.
    test::whenModal<QWidget>([=](QWidget& modal) {
        auto* edit = modal.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        if (offered)
            *offered = edit->text();
        if (title)
            *title = modal.windowTitle();
        edit->setText(typed);
        // Return accepts the dialog, so queryLineDialog returns true and the reference variable
        // holds the typed text.
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

TEST_F(EditControlDialogsTest, QueryLineDialogGivesTheTypedLineOnOkAndNothingOnEscape)
{
    QString offered;
    QString title;
    answerLine(QStringLiteral("typed"), &offered, &title);
    run("line = \"old\"; if ( queryLineDialog( \"Go to\", \"Line:\", line ) ) insertString( line );");
    EXPECT_EQ(text(), "typed");
    EXPECT_EQ(offered, QStringLiteral("old"));
    EXPECT_EQ(title, QStringLiteral("Go to"));

    test::whenModal<QWidget>([](QWidget& modal) {
        QTest::keyClick(modal.focusWidget() ? modal.focusWidget() : &modal, Qt::Key_Escape);
    });
    // Escape cancels: queryLineDialog returns false, toString gives "0" and line stays empty, so
    // the buffer goes from "typed" to "typed0".
    run("line = \"\"; insertString( toString( queryLineDialog( \"T\", \"Q\", line ) ) + line );");
    EXPECT_EQ(text(), "typed0");
}

TEST_F(EditControlDialogsTest, WindowShowsTheFixedLineDialog)
{
    QString offered;
    QString title;
    answerLine(QStringLiteral("x"), &offered, &title);
    run("window();");
    // window() ignores the script entirely and always shows the same title and preset text.
    EXPECT_EQ(title, QStringLiteral("hejsan"));
    EXPECT_EQ(offered, QStringLiteral("test"));
}

TEST_F(EditControlDialogsTest, AboutDialogWaitsUntilTheBoxIsClosed)
{
    bool shown = false;
    test::whenModal<QWidget>([&](QWidget& modal) {
        shown = true;
        // The insert after aboutDialog runs only once this key closes the box, which shows that
        // the command blocked on it.
        QTest::keyClick(modal.focusWidget() ? modal.focusWidget() : &modal, Qt::Key_Return);
    });
    run("aboutDialog(); insertString( \"after\" );");
    EXPECT_TRUE(shown);
    EXPECT_EQ(text(), "after");
}

TEST_F(EditControlDialogsTest, LoadAndSaveDialogsAnswerTheChosenFileOrEmptyText)
{
    const std::string existing = directory.write("in.txt", "x");
    test::whenModal<QFileDialog>([&](QFileDialog& dialog) {
        dialog.selectFile(QString::fromStdString(existing));
        static_cast<QDialog&>(dialog).accept();
    });
    run("insertString( loadDialog( \"Open\", \"\" ) + \"|\" );");
    EXPECT_EQ(text(), existing + "|");

    // Rejecting makes loadDialog return empty text, so only the brackets are appended.
    test::whenModal<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    run("insertString( \"[\" + loadDialog( \"Open\", \"\" ) + \"]\" );");
    EXPECT_EQ(text(), existing + "|[]");

    // Saving: the name and, by reference, the encoding chosen in the dialog.
    const std::string target = directory.path() + "out.txt";
    int preset = -1;
    test::whenModal<QFileDialog>([&](QFileDialog& dialog) {
        auto* encoding = dialog.findChild<QComboBox*>(QStringLiteral("encoding"));
        ASSERT_NE(encoding, nullptr);
        preset = encoding->currentIndex();
        // The script passed 1, which the combo box shows as preset; choosing index 2 must come
        // back through the by-reference encoding variable, so "2" follows the name.
        encoding->setCurrentIndex(2);
        dialog.selectFile(QString::fromStdString(target));
        static_cast<QDialog&>(dialog).accept();
    });
    run("encoding = 1; name = saveDialog( \"Save\", \"" + target +
        "\", encoding ); insertString( \"<\" + name + toString( encoding ) + \">\" );");
    EXPECT_EQ(preset, 1);
    EXPECT_EQ(text(), existing + "|[]<" + target + "2>");
}

TEST_F(EditControlDialogsTest, SavingATextWithoutAFileAsksTheScriptsForAName)
{
    // The buffer has no file behind it, so saveFile asks the scripts for a name through
    // fileSaveDialog, which this module defines to insert "named".
    auto hooks = openModule("fileSaveDialog() { insertString( \"named\" ); }", ScriptModule::Kind::Text,
                            errorCollector(), 0);
    run("saveFile();");
    EXPECT_EQ(text(), "named");
    destroyModule(std::move(hooks));
}

TEST_F(EditControlDialogsTest, CommandsThatNeedTheMainWindowSaySo)
{
    std::string message;
    test::whenModal<QMessageBox>([&](QMessageBox& box) {
        message = box.text().toStdString();
        box.accept();
    });
    // In a bare control searchDialog cannot run, so it shows a message box that names the command
    // and the main window.
    run("searchDialog();");
    EXPECT_NE(message.find("searchDialog"), std::string::npos) << message;
    EXPECT_NE(message.find("main window"), std::string::npos) << message;
}

}  // namespace
}  // namespace zav
