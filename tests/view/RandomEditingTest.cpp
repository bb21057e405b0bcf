/*
 * Drives a view through a seeded run of random typing, deletions, cursor moves, stream and column
 * marks, clipboard and z-clipboard pastes, indents, undos and redos, and checks the undo history
 * against snapshots the test keeps itself. states holds every text the history should be able to
 * reach, at indexes the current one, and madeBy records which random choice made each snapshot so
 * that a wrong undo names its operation. A step counts as a new undo step only when the buffer's
 * edit count changes. Undo and redo must then land on exactly the neighbouring snapshot.
 */
#include "ViewTestSupport.h"

#include "base/UserInterface.h"

#include <random>

namespace zav {
namespace {

using test::ViewTest;

// Random typing, deleting, block operations (stream and column), pastes and
// fills, with undo and redo in between. Every operation that changes the text
// must be one undo step: undo goes back to exactly the text before it, redo
// forward to the one after; and undoing everything gives the original bytes.
class RandomEditingTest : public ViewTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(RandomEditingTest, EveryOperationIsOneUndoStep)
{
    // Seeded from the test parameter, so a failing seed replays the same 1500 steps.
    std::mt19937 random(GetParam());
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto randomText = [&](int maxLength) {
        // The line feed appears twice, so it is drawn twice as often as any other byte, and the
        // carriage return lets bare CR and CRLF endings appear.
        static constexpr std::string_view kAlphabet = "abc \t\r\n\n";
        // Length is drawn from 1 to maxLength, so the text is never empty.
        std::string text(static_cast<std::size_t>(pick(1, maxLength)), ' ');
        for (char& c : text)
            c = kAlphabet[static_cast<std::size_t>(pick(0, static_cast<int>(kAlphabet.size()) - 1))];
        return text;
    };
    pinned.set(settings().virtualSpace, pick(0, 1));
    pinned.set(settings().optimalfill, pick(0, 1));
    pinned.set(settings().tabsize, pick(1, 8));
    // The fixed prefix mixes CRLF and LF line ends before the random tail.
    const std::string original = "int main()\r\n{\r\n\treturn 0;\r\n}\n" + randomText(30);
    open(original);
    std::vector<std::string> states{original};
    std::size_t at = 0;
    // -1 stands for the original text, which no operation made.
    std::vector<int> madeBy{-1};  // the operation that made each state

    for (int step = 0; step < 1500; ++step) {
        const Position size = buffer->size();
        const int choice = pick(0, 99);
        SCOPED_TRACE("step " + std::to_string(step) + ", operation " + std::to_string(choice) + ", insert mode " +
                     std::to_string(settings().insertmode.load()) + ", column block " +
                     std::to_string(settings().columnblock.load()));
        bool stepped = false;
        // Read before the operation; a change after it is the only sign that the step added to the
        // history.
        const std::uint64_t edits = buffer->editCount();
        bool undone = false;
        bool redone = false;
        if (choice < 25) {
            // Insert mode is 1 with chance 4 in 5, since pick returns 1 to 4 out of 0 to 4.
            pinned.set(settings().insertmode, pick(0, 4) > 0 ? 1 : 0);
            // Two times in three a single byte from the four, otherwise up to six random bytes.
            const std::string typed = pick(0, 2) ? std::string(1, "xy\n\t"[pick(0, 3)]) : randomText(6);
            // Only a plain insert with no block, and the cursor at most one past the line's
            // content, has a result predictable as a splice at the cursor offset. Overwrite, block
            // replacement or virtual-space padding may change more.
            const bool plain = settings().insertmode.load() == 1 && !view->hasValidBlockMark() &&
                               view->byteColumn() <= view->lineLength() + 1;
            const Position cursor = view->getPosition();
            view->insertString(typed);
            if (plain) {
                std::string expected = states[at];
                expected.insert(static_cast<std::size_t>(cursor), typed);
                ASSERT_EQ(text(), expected);
            }
        } else if (choice < 35) {
            view->deleteCharacter();
        } else if (choice < 50) {
            switch (pick(0, 4)) {
            case 0: view->jumpToPosition(pick(0, size)); break;
            case 1: view->lineDown(); break;
            case 2: view->lineUp(); break;
            case 3: view->setCursorColumn(pick(1, 20)); break;
            default: view->charRight(); break;
            }
        } else if (choice < 60) {
            // Column blocks one time in three; the mark runs from the current cursor to a random
            // place.
            settings().columnblock.store(pick(0, 2) == 0 ? 1 : 0);
            view->beginMark();
            view->jumpToPosition(pick(0, size));
            if (pick(0, 1))
                view->setCursorColumn(pick(1, 12));
            view->endMark();
        } else if (choice < 66) {
            view->deleteBlock();
        } else if (choice < 70) {
            view->cutBlockToClipboard();
        } else if (choice < 74) {
            view->copyBlockToClipboard();
        } else if (choice < 80) {
            if (pick(0, 3) == 0)
                userInterface().copyToClipboard(randomText(8));
            view->pasteBlockFromClipboard();
        } else if (choice < 82) {
            view->copyBlockToZClipboard();
            view->pasteBlockFromZClipboard();
        } else if (choice < 84) {
            view->indent(pick(0, size), pick(1, 10), pick(1, 20));
        } else if (choice < 94) {
            undone = view->undo();
            stepped = true;
        } else {
            redone = view->redo();
            stepped = true;
        }
        const std::string now = text();
        if (stepped) {
            if (undone) {
                ASSERT_GT(at, 0u) << "undo past the start";
                // After the decrement, madeBy[at + 1] names the operation whose snapshot this undo
                // should have removed.
                ASSERT_EQ(now, states[--at]) << "one undo took back more or less than operation " << madeBy[at + 1];
            } else if (redone) {
                ASSERT_LT(at + 1, states.size()) << "redo past the end";
                ASSERT_EQ(now, states[++at]);
            } else {
                // An undo or redo that did nothing must leave the text alone, and may fail only at
                // the matching end of the history.
                ASSERT_EQ(now, states[at]);
                ASSERT_TRUE(choice >= 94 ? at + 1 == states.size() : at == 0);
            }
        } else if (buffer->editCount() != edits) {
            // An edit, even one that put back what it took (overwriting a byte
            // with the same byte), is a step of its own.
            states.resize(at + 1);
            madeBy.resize(at + 1);
            states.push_back(now);
            madeBy.push_back(choice);
            ++at;
        }
        // No operation may leave the cursor past the end of the text.
        ASSERT_LE(view->getPosition(), buffer->size());
    }
    settings().columnblock.store(0);
    // undo returns false once nothing is left, and by then the text must be the original bytes.
    while (view->undo())
        ;
    EXPECT_EQ(text(), original);
}

// Range excludes its end, so seeds 1 to 6 run.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomEditingTest, ::testing::Range(1u, 7u));

}  // namespace
}  // namespace zav
