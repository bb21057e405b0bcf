/*
 * Checks that every position a view keeps follows edits made straight on the buffer and the view's
 * own moves: the cursor, block start and end, sorted saved positions, ten numbered slots and a
 * position stack. Model repeats each edit on a std::string, applies the expected shifts, then
 * pulls positions out of the middle of a line end. check compares the view's positions, line
 * number, line start, line end and column against it after every step. The last test edits from a
 * second thread under WriteAccess while the main thread moves and reads under ReadAccess.
 */
#include "ViewTestSupport.h"

#include <algorithm>
#include <array>
#include <random>
#include <thread>

namespace zav {
namespace {

using test::ViewTest;

// Two CRs and two LFs let bare CR, CRLF, CR CR LF and bare LF line ends all arise.
constexpr std::string_view kAlphabet = "ab\r\r\n\n\t";

// What every kept position must be after each edit, worked out on a plain
// string: the rules for the cursor, the block, and saved, numbered and stacked
// positions, and no position left inside a line end.
struct Model {
    std::string text;
    Position cursor = 0;
    // -1 in begin and end means no block; numbered slots use -1 for empty.
    Position begin = -1;
    Position end = -1;
    std::vector<Position> saved;
    std::array<Position, 10> numbered{};
    std::vector<Position> stack;

    Model() { numbered.fill(-1); }

    // Reads outside the text give '\0', so settle can look one byte past either end without bounds
    // checks.
    char at(Position q) const { return q >= 0 && q < size() ? text[static_cast<std::size_t>(q)] : '\0'; }
    Position size() const { return static_cast<Position>(text.size()); }

    // Treats CR CR LF and CRLF as one line end and moves a position inside one to its first byte.
    // In "a\r\r\nb" the LF at 3 goes to 2 and then to 1, and the second CR at 2, followed by LF,
    // also goes to 1.
    Position settle(Position q) const
    {
        if (at(q) == '\n') {
            for (int crs = 0; crs < 2 && at(q - 1) == '\r'; ++crs)
                --q;
        } else if (at(q) == '\r' && at(q - 1) == '\r' && at(q + 1) == '\n') {
            --q;
        }
        return q;
    }

    void settleAll()
    {
        cursor = settle(cursor);
        if (begin != -1) {
            begin = settle(begin);
            // The end is settled too but never allowed before the start.
            end = std::max(settle(end), begin);
        }
        for (Position& q : numbered)
            q = q < 0 ? q : settle(q);
        for (Position& q : saved)
            q = settle(q);
        // saved is sorted, so two entries settled onto the same byte sit next to each other and
        // collapse into one.
        saved.erase(std::unique(saved.begin(), saved.end()), saved.end());
        for (Position& q : stack)
            q = settle(q);
    }

    void insert(Position p, const std::string& bytes)
    {
        const auto n = static_cast<Position>(bytes.size());
        text.insert(static_cast<std::size_t>(p), bytes);
        // A cursor at p stays before the inserted bytes. Block start and kept positions at p move
        // past them, while the block end moves only when strictly after p. Inserting "ab" at 3
        // leaves a cursor at 3 but moves a saved position at 3 to 5.
        if (cursor > p)
            cursor += n;
        if (begin != -1) {
            begin += begin >= p ? n : 0;
            end += end > p ? n : 0;
            end = std::max(end, begin);
        }
        const auto move = [&](Position& q) { q += q >= p ? n : 0; };
        for (Position& q : numbered)
            if (q >= 0)
                move(q);
        std::for_each(saved.begin(), saved.end(), move);
        std::for_each(stack.begin(), stack.end(), move);
        // An insert can build or split a line end, for example a '\n' after a '\r', so every
        // position is settled afterwards.
        settleAll();
    }

    void remove(Position p, Position n)
    {
        // A removal running past the end is clipped to the bytes that remain.
        n = std::min(n, size() - p);
        const Position last = p + n;
        text.erase(static_cast<std::size_t>(p), static_cast<std::size_t>(n));
        // A cursor inside the removed range falls back to p; one at or after last moves back by n.
        cursor = cursor >= last ? cursor - n : std::min(cursor, p);
        if (begin != -1) {
            // A removal wholly before the block shifts it; one starting inside shrinks the end;
            // one starting before and ending inside moves the start to p; one covering it leaves
            // an empty block at p. With begin 4 and end 8, removing 4 bytes at 2 gives begin 2 and
            // end 4.
            if (last <= begin) {
                begin -= n;
                end -= n;
            } else if (p >= begin) {
                if (p < end)
                    end = last <= end ? end - n : p;
            } else if (last < end) {
                begin = p;
                end -= n;
            } else {
                begin = end = p;
            }
        }
        // The test is strict, so positions at p or at last survive. Numbered slots inside become
        // empty, while saved and stacked entries inside are dropped.
        const auto inside = [&](Position q) { return q > p && q < last; };
        const auto moved = [&](Position q) { return q >= last ? q - n : q; };
        for (Position& q : numbered)
            q = q < 0 ? q : inside(q) ? -1 : moved(q);
        std::erase_if(saved, inside);
        std::erase_if(stack, inside);
        // Dropping comes first so that inside tests the old offsets before the shift.
        std::transform(saved.begin(), saved.end(), saved.begin(), moved);
        std::transform(stack.begin(), stack.end(), stack.begin(), moved);
        settleAll();
    }
};

class RandomPositionsTest : public ViewTest, public ::testing::WithParamInterface<unsigned> {
protected:
    std::string randomText(std::mt19937& random, int maxLength)
    {
        std::string bytes(std::uniform_int_distribution<std::size_t>(1, static_cast<std::size_t>(maxLength))(random), ' ');
        for (char& byte : bytes)
            byte = kAlphabet[std::uniform_int_distribution<std::size_t>(0, kAlphabet.size() - 1)(random)];
        return bytes;
    }

    // The view agrees with the model and with the text itself.
    void check(const Model& model, int step)
    {
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_EQ(text(), model.text);
        ASSERT_EQ(view->getPosition(), model.cursor);
        const std::string_view all = model.text;
        const auto cursor = static_cast<std::size_t>(model.cursor);
        // With no '\n' before the cursor, rfind gives npos, and npos + 1 wraps to 0, the first
        // line's start.
        const Position lineStart = static_cast<Position>(all.substr(0, cursor).rfind('\n') + 1);
        ASSERT_EQ(view->getLine(), 1 + std::count(all.begin(), all.begin() + model.cursor, '\n'));
        ASSERT_EQ(view->getLineStart(), lineStart);
        ASSERT_EQ(view->lineCount(), 1 + std::count(all.begin(), all.end(), '\n'));
        // On the last line find gives npos, which min clamps to the text size. settle then moves a
        // '\n' back to the first CR before it, so the expected line end is the first byte of the
        // line end.
        const Position contentEnd = model.settle(static_cast<Position>(std::min(all.find('\n', cursor), all.size())));
        ASSERT_EQ(view->getLineEnd(), contentEnd);
        const Position column = model.cursor - lineStart + 1;
        // In virtual space the column may run past the text; the position then stays at the line's
        // content end.
        if (view->byteColumn() != column) {
            // Only in virtual space, beyond the line end.
            ASSERT_GT(view->byteColumn(), column);
            ASSERT_EQ(model.cursor, contentEnd);
        }
        ASSERT_EQ(std::pair(view->getBlockStart(), view->getBlockEnd()), std::pair(model.begin, model.end));
        ASSERT_EQ(view->savedPositions(), model.saved);
        for (int n = 0; n < 10; ++n)
            ASSERT_EQ(view->numberedPos(n), model.numbered[static_cast<std::size_t>(n)]) << "numbered " << n;
        std::vector<Position> stacked;
        for (const View::StackEntry& entry : view->positionStack())
            stacked.push_back(entry.position);
        ASSERT_EQ(stacked, model.stack);
    }
};

TEST_P(RandomPositionsTest, PositionsFollowRandomEditsAndMoves)
{
    std::mt19937 random(GetParam());
    // Odd seeds run with virtual space, and the tab size varies with the seed.
    pinned.set(settings().virtualSpace, GetParam() % 2);
    pinned.set(settings().tabsize, 1 + static_cast<int>(GetParam() % 8));
    Model model;
    model.text = randomText(random, 40);
    open(model.text);
    const auto pick = [&](Position low, Position high) { return std::uniform_int_distribution<Position>(low, high)(random); };

    for (int step = 0; step < 3000; ++step) {
        const int choice = pick(0, 99);
        const Position size = model.size();
        if (choice < 22) {
            const Position p = pick(0, size);
            // Past 400 bytes inserts shrink to at most 2 bytes while removals take up to 10, so
            // the text stops growing.
            const std::string bytes = randomText(random, size > 400 ? 2 : 8);
            // The buffer is edited directly, not through the view, which must still shift its own
            // positions.
            WriteAccess access(*buffer);
            buffer->insertText(access.slot(), p, bytes);
            model.insert(p, bytes);
        } else if (choice < 40 && size > 0) {
            const Position p = pick(0, size - 1);
            const Position n = pick(1, 10);
            WriteAccess access(*buffer);
            buffer->removeText(access.slot(), p, n);
            model.remove(p, n);
        } else if (choice < 70) {
            switch (pick(0, 8)) {
            case 0: view->jumpToPosition(pick(0, size)); break;
            case 1: view->lineDown(); break;
            case 2: view->lineUp(); break;
            case 3: view->charLeft(); break;
            case 4: view->charRight(); break;
            case 5: view->toLineEnd(); break;
            case 6: view->toLineStart(); break;
            case 7: view->jumpToLine(pick(0, view->lineCount() + 1)); break;
            default: view->placeAtX(pick(0, 30)); break;
            }
            // Moves are not modelled; the model takes the cursor from the view but checks that it
            // never stands inside a line end.
            model.cursor = view->getPosition();
            ASSERT_EQ(model.settle(model.cursor), model.cursor) << "the cursor stands inside a line end";
        } else if (choice < 76) {
            view->savePos();
            // savePos toggles: saving an already saved position removes it, and the list stays
            // sorted.
            const auto at = std::lower_bound(model.saved.begin(), model.saved.end(), model.cursor);
            if (at != model.saved.end() && *at == model.cursor)
                model.saved.erase(at);
            else
                model.saved.insert(at, model.cursor);
        } else if (choice < 80) {
            const int n = pick(0, 9);
            view->saveNumberedPos(n);
            model.numbered[static_cast<std::size_t>(n)] = model.cursor;
        } else if (choice < 85) {
            view->pushPos(false);
            model.stack.push_back(model.cursor);
        } else if (choice < 88 && !model.stack.empty()) {
            view->popPos(false);
            model.stack.pop_back();
        } else if (choice < 94) {
            view->beginMark();
            // The model expects beginMark to push the cursor onto the position stack.
            model.stack.push_back(model.cursor);
            view->jumpToPosition(pick(0, size));
            model.cursor = view->getPosition();
            view->endMark();
            model.begin = view->getBlockStart();
            model.end = view->getBlockEnd();
            // The block spans the old and the new cursor, so the cursor must be at one of its
            // ends.
            ASSERT_TRUE(model.begin == model.cursor || model.end == model.cursor);
        } else {
            const Position p = pick(0, size);
            // Odd choices set the start, even ones the end. The other bound is pulled along, or
            // created, to keep begin no greater than end.
            if (choice % 2) {
                view->setBlockStart(p);
                model.begin = model.settle(p);
                if (model.end < model.begin)
                    model.end = model.begin;
            } else {
                view->setBlockEnd(p);
                model.end = model.settle(p);
                if (model.begin == -1 || model.begin > model.end)
                    model.begin = model.end;
            }
        }
        check(model, step);
        // An assertion failing inside check returns only from check, so the test stops here.
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPositionsTest, ::testing::Range(1u, 9u));

// A writer edits from its own thread while the view's thread moves the cursor
// and saves positions; each read under a read slot sees a consistent view.
TEST_F(ViewTest, AWriterOnAnotherThreadNeverLeavesTheViewInconsistent)
{
    std::string start;
    // Lines with i divisible by 3 end in CRLF, the others in LF.
    for (int i = 0; i < 200; ++i)
        start += "line " + std::to_string(i) + (i % 3 ? "\n" : "\r\n");
    open(start);

    std::thread writer([&] {
        std::mt19937 random(7);
        for (int i = 0; i < 4000; ++i) {
            WriteAccess access(*buffer);
            const Position size = buffer->size();
            const Position p = std::uniform_int_distribution<Position>(0, size)(random);
            // Removes when the text passes 8000 bytes or on odd i. The start is clamped to the
            // last byte, and 1 to 5 bytes go.
            if (size > 8000 || (i % 2 && size > 0))
                buffer->removeText(access.slot(), std::min(p, size - 1), 1 + p % 5);
            else
                buffer->insertText(access.slot(), p, i % 3 ? "x\r\n" : "\ny");
        }
    });

    std::mt19937 random(11);
    for (int i = 0; i < 4000; ++i) {
        switch (i % 6) {
        case 0: view->lineDown(); break;
        // Targets up to 4000 may lie past the end of the text.
        case 1: view->jumpToPosition(std::uniform_int_distribution<Position>(0, 4000)(random)); break;
        case 2: view->charRight(); break;
        case 3: view->savePos(); break;
        case 4: view->lineUp(); break;
        default: view->jumpToLine(1 + i % 50); break;
        }
        // Read access is held over all the checks, so the writer cannot edit between reading the
        // view and reading the buffer.
        ReadAccess access(*buffer);
        const Position cursor = view->getPosition();
        ASSERT_LE(cursor, buffer->size());
        ASSERT_EQ(view->getLine(), 1 + buffer->countNewlines(access.slot(), 0, cursor));
        ASSERT_EQ(view->lineCount(), buffer->newlineCount() + 1);
        ASSERT_EQ(view->getLineStart(), buffer->findNewlineBack(access.slot(), cursor) + 1);
        for (const Position saved : view->savedPositions())
            ASSERT_LE(saved, buffer->size());
    }
    // Waits for all 4000 edits before the test ends.
    writer.join();
}

}  // namespace
}  // namespace zav
