/*
 * Tests how editor text, a plain byte string in a single-byte encoding, goes to and from the
 * system clipboard. Text is converted to Unicode for other programs. Bytes the plain text cannot
 * carry whole, such as a zero byte, also travel in a private entry with a "ZAV" header and a
 * length. Reading checks that header and falls back to the plain text when the entry is damaged.
 * Calls from other threads are carried out on the user interface thread.
 */
#include "base/UserInterface.h"
#include "tests/toolkit/ToolkitEnvironment.h"
#include "toolkit/Clipboard.h"

#include <QClipboard>
#include <QMimeData>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace zav {
namespace {

using namespace std::string_literals;

TEST(ClipboardTest, TextWithAZeroByteComesBackWhole)
{
    // Holds a zero byte in the middle and one high byte, neither of which plain text can carry
    // whole.
    const std::string bytes = "ab\0cd\xE9"s;
    userInterface().copyToClipboard(bytes);
    EXPECT_EQ(userInterface().pasteFromClipboard(), bytes);
    // Other programs see the text up to the zero byte.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ab"));
}

TEST(ClipboardTest, TextIsConvertedBetweenTheEditorsEncodingAndUnicode)
{
    userInterface().copyToClipboard("caf\xE9 \x80");
    // 0xE9 becomes é and 0x80 becomes €. Text that converts whole gets no private entry.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("caf\u00E9 \u20AC"));
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(QString::fromLatin1(Clipboard::kBytesMimeType)));

    QGuiApplication::clipboard()->setText(QStringLiteral("na\u00EFve \u4E2D\u6587"));
    const auto pasted = Clipboard::paste();
    ASSERT_TRUE(pasted);
    // The two Chinese characters have no single byte, so each becomes "?" and replaced counts 2.
    EXPECT_EQ(pasted->bytes, "na\xEFve ??");
    EXPECT_EQ(pasted->replaced, 2);
}

TEST(ClipboardTest, AClipboardWithoutTextYieldsNothing)
{
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(userInterface().pasteFromClipboard(), std::nullopt);
}

TEST(ClipboardTest, OtherThreadsUseTheClipboardThroughTheUserInterfaceThread)
{
    std::optional<std::string> pasted;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        userInterface().copyToClipboard("x\0y"s);
        pasted = userInterface().pasteFromClipboard();
        done = true;
    });
    // Runs the event loop until the worker finishes, so its clipboard calls, handed to this
    // thread, can complete. The join comes before any ASSERT so the thread never outlives the
    // test.
    const bool finished = test::pumpUntil([&] { return done.load(); });
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(pasted, "x\0y"s);
}

TEST(ClipboardTest, ThePrivateEntryIsCheckedBeforeItIsRead)
{
    EXPECT_EQ(Clipboard::decodeBytesEntry(Clipboard::encodeBytesEntry("a\0b"s)), "a\0b"s);
    EXPECT_EQ(Clipboard::decodeBytesEntry(Clipboard::encodeBytesEntry("")), ""s);
    // The entry is "ZAV", a four-byte length with its low byte first, then the bytes. Here the
    // length is 5 with only 3 bytes left.
    EXPECT_EQ(Clipboard::decodeBytesEntry("ZAV\x05\0\0\0abc"s), std::nullopt);  // length past the end
    EXPECT_EQ(Clipboard::decodeBytesEntry("ZAV\x01"s), std::nullopt);           // cut short
    EXPECT_EQ(Clipboard::decodeBytesEntry("XYZ\x01\0\0\0a"s), std::nullopt);    // not ours
    EXPECT_EQ(Clipboard::encodeBytesEntry("ab"), "ZAV\x02\0\0\0ab"s);

    // A damaged entry on the clipboard falls back to the plain text.
    auto* data = new QMimeData;
    data->setText(QStringLiteral("plain"));
    // A length of 0xFFFFFFFF runs past the end, so the plain text is used. The clipboard takes
    // ownership of data.
    data->setData(QString::fromLatin1(Clipboard::kBytesMimeType), QByteArray("ZAV\xFF\xFF\xFF\xFF", 7));
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_EQ(userInterface().pasteFromClipboard(), "plain");
}

}  // namespace
}  // namespace zav
