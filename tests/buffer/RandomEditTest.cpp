/*
 * Fuzzes TextBuffer against Model, a plain string with its own undo history, by applying the same
 * seeded random inserts, deletes, undos, redos and undo groups to both. After every step the sizes
 * must match. Every 25th step also checks the buffer's integrity, its full text and newline count,
 * and 200 random charAt probes that include positions just outside the text. A Mirror observer
 * rebuilds the text from view notifications alone, so the final comparison also shows that the
 * inserted and deleted reports describe every change.
 */
#include "BufferTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace zav {
namespace {

using test::insertAt;
using test::removeAt;
using test::textOf;

// Keeps its own copy of the text from the notifications alone, reading inserted
// bytes through the writer's slot as a view would.
class Mirror : public BufferObserver {
public:
    // Reads the new bytes through the slot it is handed, since the writer holds the buffer during
    // the call, then checks that the reported newline count matches those bytes.
    void inserted(TextBuffer& buffer, int slot, Position position, Position length, Position newlines) override
    {
        const std::string bytes = buffer.copyText(slot, position, length);
        text.insert(static_cast<std::size_t>(position), bytes);
        newlineCount += newlines;
        EXPECT_EQ(newlines, std::count(bytes.begin(), bytes.end(), '\n'));
    }
    void deleted(TextBuffer&, int, Position position, Position length, Position newlines) override
    {
        // Counts the newlines in its own copy before erasing, because once the range is gone they
        // can no longer be counted.
        EXPECT_EQ(newlines, std::count(text.begin() + position, text.begin() + position + length, '\n'));
        newlineCount -= newlines;
        text.erase(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
    }

    // The text as rebuilt from notifications, compared with the model's text at the end of the
    // test.
    std::string text;
    long newlineCount = 0;
};

// The same edits on a plain string, with an undo history of its own: groups of
// (insert?, position, bytes) steps. Empty groups are never kept: the buffer skips
// them.
class Model {
public:
    // One recorded edit. For a removal, bytes holds what was taken out, so undo can put it back.
    struct Step {
        bool insert;
        Position position;
        std::string bytes;
    };

    void insert(Position position, const std::string& bytes)
    {
        text.insert(static_cast<std::size_t>(position), bytes);
        record({true, position, bytes});
    }
    // Returns the length that really went (cut at the end).
    Position remove(Position position, Position length)
    {
        // Out of range means a negative start, a start at or past the end, or a length of zero or
        // less; all of these remove nothing and return 0. Example: with size 10, position 8 and
        // length 5, the length is cut to 2.
        if (position < 0 || position >= size() || length <= 0)
            return 0;
        length = std::min(length, size() - position);
        std::string bytes = text.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
        text.erase(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
        record({false, position, std::move(bytes)});
        return length;
    }
    // Markers are entries too: pushing one drops what could be redone.
    void openGroup()
    {
        // Dropping everything from applied_ onward discards the redoable groups. fresh_ then
        // forces the next step to start a new group rather than join the last one.
        history_.resize(applied_);
        open_ = true;
        fresh_ = true;
    }
    void closeGroup()
    {
        // After closing, open_ is false, so each later step gets its own group until the next
        // openGroup.
        history_.resize(applied_);
        open_ = false;
    }

    void undo()
    {
        if (applied_ == 0)
            return;
        // The steps of a group are reversed in reverse order, so a later step's positions are
        // valid when it is undone first.
        const auto& group = history_[--applied_];
        for (auto step = group.rbegin(); step != group.rend(); ++step)
            apply(*step, false);
    }
    void redo()
    {
        if (applied_ == history_.size())
            return;
        for (const Step& step : history_[applied_++])
            apply(step, true);
    }

    Position size() const { return static_cast<Position>(text.size()); }

    std::string text;

private:
    void record(Step step)
    {
        history_.resize(applied_);
        // A new group starts when no group is open, when the open group has no step yet, or when
        // nothing is left after truncation. Groups are only created here with a step in them, so
        // an empty group never enters the history.
        if (!open_ || fresh_ || history_.empty())
            history_.emplace_back();
        fresh_ = false;
        history_.back().push_back(std::move(step));
        // Recording always drops the redo part, so applied_ ends at the newest group.
        applied_ = history_.size();
    }
    void apply(const Step& step, bool forward)
    {
        // An insert is replayed forward, and a removal is replayed backward, by inserting the
        // bytes. The other two cases erase bytes.size() bytes at the same position.
        if (step.insert == forward)
            text.insert(static_cast<std::size_t>(step.position), step.bytes);
        else
            text.erase(static_cast<std::size_t>(step.position), step.bytes.size());
    }

    // Groups at indexes below applied_ are in effect; those at applied_ and above can be redone.
    std::vector<std::vector<Step>> history_;
    std::size_t applied_ = 0;
    bool open_ = false;
    bool fresh_ = false;
};

class RandomEdits : public ::testing::TestWithParam<unsigned> {
protected:
    // Seeded from the test parameter, so each seed replays the same sequence of edits.
    std::mt19937 random{GetParam()};

    // Uniform in [0, n - 1]; n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // Mostly typing-sized pieces, sometimes pieces that span several blocks.
    Position pieceLength()
    {
        // About 10% are 5000 to 24999 bytes, 20% are 100 to 3099, and 70% are 1 to 12.
        switch (below(10)) {
        case 0:
            return 5000 + below(20000);
        case 1:
        case 2:
            return 100 + below(3000);
        default:
            return 1 + below(12);
        }
    }

    std::string randomBytes(Position length)
    {
        std::string bytes(static_cast<std::size_t>(length), '\0');
        for (char& byte : bytes)
            byte = below(12) == 0 ? '\n' : static_cast<char>(below(256));
        return bytes;
    }
};

TEST_P(RandomEdits, TheBufferAgreesWithAPlainString)
{
    // With a limit this large the buffer never trims old records, which the model cannot do.
    test::ScopedUndoLimit unlimited(1 << 30);
    auto owned = std::make_unique<TextBuffer>();
    TextBuffer& buffer = *owned;
    Mirror mirror;
    buffer.addViewObserver(&mirror);
    Model model;
    int groupDepth = 0;

    // Out of 100 choices: 40 insert, 35 delete, 12 undo, 10 redo and 3 open a group. While a group
    // is open, every choice from 75 up closes it instead.
    for (int step = 0; step < 3000; ++step) {
        const int choice = below(100);
        if (choice < 40) {
            // Ranges from 0 to size, so appending at the end is included.
            const Position position = below(model.size() + 1);
            const std::string bytes = randomBytes(pieceLength());
            ASSERT_TRUE(insertAt(buffer, position, bytes));
            model.insert(position, bytes);
        } else if (choice < 75) {
            // Deletes win when the text grows large, so that it stays near 100 KB.
            const Position position = below(model.size() + 2) - 1;
            const Position length = model.size() > 100000 ? pieceLength() * 4 : pieceLength();
            ASSERT_EQ(removeAt(buffer, position, length), model.remove(position, length));
        } else if (choice < 97 && groupDepth == 0) {
            // Undo and redo take whole groups, so they run between groups only.
            if (choice < 87) {
                buffer.undo();
                model.undo();
            } else {
                buffer.redo();
                model.redo();
            }
        } else if (groupDepth == 0) {
            buffer.startUndoBlock();
            model.openGroup();
            groupDepth = 1;
        } else {
            buffer.endUndoBlock();
            model.closeGroup();
            groupDepth = 0;
        }

        ASSERT_EQ(buffer.size(), model.size()) << "step " << step;
        if (step % 25 == 0) {
            // verifyIntegrity reports problems as text; an empty string means it found none.
            ASSERT_EQ(buffer.verifyIntegrity(), "") << "step " << step;
            ASSERT_EQ(textOf(buffer), model.text) << "step " << step;
            ASSERT_EQ(buffer.newlineCount(), std::count(model.text.begin(), model.text.end(), '\n'));
            ReadAccess access(buffer);
            for (int probe = 0; probe < 200; ++probe) {
                // Ranges from -1 to size + 1, so both neighbours outside the text are probed and
                // must read as '\0'.
                const Position p = below(model.size() + 3) - 1;
                const char expected = p >= 0 && p < model.size() ? model.text[static_cast<std::size_t>(p)] : '\0';
                ASSERT_EQ(buffer.charAt(access.slot(), p), expected) << "position " << p;
            }
        }
    }
    EXPECT_EQ(textOf(buffer), model.text);
    EXPECT_EQ(mirror.text, model.text) << "the notifications describe every change";
    buffer.removeViewObserver(&mirror);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, ::testing::Values(1u, 2u, 3u, 20261215u));

}  // namespace
}  // namespace zav
