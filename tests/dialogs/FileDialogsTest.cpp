/*
 * Tests the file dialogs. It covers the filter list built from file types, the encoding box added
 * to the save dialog, the remembered last directory, the question before overwriting, and the
 * folder browser. Each dialog test queues its answer with whenModal before the blocking call. That
 * call then runs its loop until the queued action accepts or rejects the dialog.
 */
#include "dialogs/FileDialogs.h"
#include "tests/dialogs/DialogsEnvironment.h"
#include "tests/support/TempDirectory.h"
#include "tests/toolkit/ToolkitEnvironment.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <fstream>

namespace zav {
namespace {

using test::whenModal;

TEST(FileTypesTest, TheTypeListHasEachLanguageThenAllFiles)
{
    const std::vector<FileType> languages = {
        {"C++", {".cpp", ".h"}}, {"Z", {".z"}}, {"Text", {".txt"}}};
    const std::vector<FileFilter> expected = {{"C++ Files (*.cpp;*.h)", "*.cpp;*.h"},
                                              {"Z Files (*.z)", "*.z"},
                                              {"Text Files (*.txt)", "*.txt"},
                                              {"All Files (*.*)", "*"}};
    // Each type becomes "Name Files (patterns)" with its patterns joined by ';'. All Files with
    // the pattern * always comes last.
    EXPECT_EQ(fileFilters(languages), expected);
    // An index of 1 stays 1, while -1 maps to 3, the All Files entry after the three languages.
    EXPECT_EQ(fileFilterIndex(1, 3), 1);
    EXPECT_EQ(fileFilterIndex(-1, 3), 3);
}

class FileDialogsTest : public ::testing::Test {
protected:
    // The last directory is kept between calls, so each test starts and ends without one.
    void SetUp() override { FileDialogs::forgetLastDirectory(); }
    void TearDown() override { FileDialogs::forgetLastDirectory(); }

    static FileRequest request(std::string fileName, int encoding = 0)
    {
        return {"Save as", std::move(fileName), fileFilters({{"Text", {".txt"}}}), 0, encoding};
    }

    test::TempDirectory directory;
};

TEST_F(FileDialogsTest, SavingAnswersThePathAndTheChosenEncodingAndRemembersTheDirectory)
{
    QStringList encodings;
    int preset = -1;
    whenModal<QFileDialog>([&](QFileDialog& dialog) {
        // The encoding box is found by its object name, encoding.
        auto* encoding = dialog.findChild<QComboBox*>(QStringLiteral("encoding"));
        ASSERT_NE(encoding, nullptr);
        for (int index = 0; index < encoding->count(); ++index)
            encodings << encoding->itemText(index);
        preset = encoding->currentIndex();
        encoding->setCurrentIndex(2);
        static_cast<QDialog&>(dialog).accept();
    });
    const auto choice = FileDialogs::save(nullptr, request(directory.path() + "new.txt", 1));
    EXPECT_EQ(encodings, (QStringList{"ANSI", "UTF-8", "UTF-16"}));
    // The encoding of 1 passed in the request is preset in the box, and the 2 chosen here comes
    // back in the FileChoice.
    EXPECT_EQ(preset, 1);
    ASSERT_TRUE(choice);
    EXPECT_EQ(*choice, (FileChoice{directory.path() + "new.txt", 2}));
    // lastDirectory has no trailing slash, while the temporary directory's path ends with one.
    EXPECT_EQ(FileDialogs::lastDirectory() + "/", directory.path());

    // The next dialog starts there, whatever name it is given.
    QString startedIn;
    whenModal<QFileDialog>([&](QFileDialog& dialog) {
        startedIn = dialog.directory().absolutePath() + u'/';
        dialog.reject();
    });
    // A rejected dialog answers nullopt. The dialog opened in the remembered directory rather than
    // anywhere taken from the name other.txt.
    EXPECT_EQ(FileDialogs::open(nullptr, request("other.txt")), std::nullopt);
    EXPECT_EQ(startedIn.toStdString(), directory.path());
}

TEST_F(FileDialogsTest, SavingOverAFileAsksFirst)
{
    const std::string existing = directory.path() + "old.txt";
    std::ofstream(existing) << "keep me";
    bool asked = false;
    bool stillOpen = false;
    whenModal<QFileDialog>([&](QFileDialog& dialog) {
        // Answer "no" to the question, then give up.
        whenModal<QMessageBox>([&](QMessageBox& box) {
            asked = true;
            // No is clicked if the box has that button; otherwise the box is rejected.
            box.button(QMessageBox::No) ? box.button(QMessageBox::No)->click() : box.reject();
        });
        static_cast<QDialog&>(dialog).accept();
        // After No, the file dialog stays open. Rejecting it then makes save answer nullopt.
        stillOpen = dialog.isVisible();
        dialog.reject();
    });
    EXPECT_EQ(FileDialogs::save(nullptr, request(existing)), std::nullopt);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(stillOpen);
    // Nothing was saved, so no directory is remembered.
    EXPECT_EQ(FileDialogs::lastDirectory(), "");
}

TEST_F(FileDialogsTest, TheFolderBrowserStartsAtTheGivenFolderAndAnswersTheChosenOne)
{
    std::filesystem::create_directory(directory.path() + "sub");
    QString startedIn;
    whenModal<QFileDialog>([&](QFileDialog& dialog) {
        startedIn = dialog.directory().absolutePath();
        dialog.selectFile(QString::fromStdString(directory.path() + "sub"));
        static_cast<QDialog&>(dialog).accept();
    });
    const auto folder = FileDialogs::chooseFolder(nullptr, "Choose a directory", directory.path());
    // The started-in path has no trailing slash, so one is added before comparing it with the
    // temporary path.
    EXPECT_EQ(startedIn.toStdString() + "/", directory.path());
    EXPECT_EQ(folder, std::optional<std::string>(directory.path() + "sub"));
}

}  // namespace
}  // namespace zav
