/*
 * Checks that showMessageBox chooses buttons and an icon from its type word and turns the pressed
 * button into a numbered answer, and that a message asked for on another thread is shown on the
 * user interface thread. The box is modal and blocks the call, so an Answerer's timer, firing
 * inside the modal loop, polls for the active modal widget, records what it offers and then
 * presses a button or Escape, which lets the call return.
 */
#include "base/UserInterface.h"
#include "tests/toolkit/ToolkitEnvironment.h"
#include "toolkit/MessageBoxes.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace zav {
namespace {

// Waits for the message box, notes its buttons and presses one (or Escape).
class Answerer {
public:
    // The timer starts in the constructor because the Answerer must already be polling when the
    // blocking call begins; it polls every 10 ms.
    explicit Answerer(QMessageBox::StandardButton press) : press_(press)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tryAnswer(); });
        timer_.start(10);
    }

    QMessageBox::StandardButtons offered;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;

private:
    void tryAnswer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // On early ticks the box is not open yet, so the timer keeps polling.
        if (!box)
            return;
        // Stopped before answering so each Answerer answers exactly one box.
        timer_.stop();
        offered = box->standardButtons();
        icon = box->icon();
        title = box->windowTitle();
        // NoButton means Escape, which the table expects to give Cancel for a Yes/No/Cancel box
        // and No for a Yes/No box.
        if (press_ == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(press_)->click();
    }

    QMessageBox::StandardButton press_;
    QTimer timer_;
};

struct BoxCase {
    int type;
    QMessageBox::StandardButton press;  // NoButton: Escape
    QMessageBox::StandardButtons offered;
    QMessageBox::Icon icon;
    int answer;
};

TEST(MessageBoxTest, TypesChooseButtonsAndIconsAndAnswersAreNumbered)
{
    using B = QMessageBox;
    // Rows given a raw word instead of a named type must still get buttons and an icon; pressing
    // Retry maps to kAnswerOther.
    const BoxCase cases[] = {
        {MessageBox::kWarning, B::Ok, B::Ok, B::Warning, MessageBox::kAnswerOk},
        {MessageBox::kWarningOk, B::Ok, B::Ok, B::Warning, MessageBox::kAnswerOk},
        {MessageBox::kInformation, B::Ok, B::Ok, B::Information, MessageBox::kAnswerOk},
        {MessageBox::kQuestion, B::No, B::Yes | B::No | B::Cancel, B::Question, MessageBox::kAnswerNo},
        {MessageBox::kQuestion, B::NoButton, B::Yes | B::No | B::Cancel, B::Question, MessageBox::kAnswerCancel},
        {MessageBox::kWarningYesNoCancel, B::Yes, B::Yes | B::No | B::Cancel, B::Warning, MessageBox::kAnswerYes},
        {MessageBox::kWarningYesNo, B::NoButton, B::Yes | B::No, B::Warning, MessageBox::kAnswerNo},
        {0x21, B::Cancel, B::Ok | B::Cancel, B::Question, MessageBox::kAnswerCancel},  // a raw style word
        {0x12, B::Retry, B::Abort | B::Retry | B::Ignore, B::Critical, MessageBox::kAnswerOther},
    };
    for (const BoxCase& c : cases) {
        // A fresh Answerer per row so its recorded buttons and icon belong only to this box.
        Answerer answerer(c.press);
        EXPECT_EQ(showMessageBox(nullptr, "Title", "Text", c.type), c.answer) << c.type;
        EXPECT_EQ(answerer.offered, c.offered) << c.type;
        EXPECT_EQ(answerer.icon, c.icon) << c.type;
    }
}

TEST(MessageBoxTest, OtherThreadsGetTheirBoxOnTheUserInterfaceThread)
{
    Answerer answerer(QMessageBox::Yes);
    std::atomic<int> answer{-1};
    // The title is passed as a single-byte string holding 0xE9 and must show up as é on the box.
    std::thread worker([&] { answer = userInterface().showMessage("Caf\xE9", "Text", MessageBox::kWarningYesNo); });
    // The main thread keeps processing events so the box can be shown and the Answerer's timer can
    // fire while the worker blocks.
    const bool answered = test::pumpUntil([&] { return answer != -1; });
    // Joined before the assertion so a failure does not leave the thread running.
    worker.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(answer, MessageBox::kAnswerYes);
    EXPECT_EQ(answerer.title, QStringLiteral("Caf\u00E9"));
}

}  // namespace
}  // namespace zav
