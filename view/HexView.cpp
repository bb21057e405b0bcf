/*
 * Implements the byte view on top of View: cursor moves, line arithmetic and mouse placement work
 * in 16-byte lines, and typing in the hexadecimal field rewrites one digit of a byte. Every cursor
 * change goes through place, which derives line_ and column_ from the byte position while the
 * caller holds the view lock. Buffer edits come back as inserted, deleted and overwritten
 * notifications, which shift the kept positions and the cursor and then repaint. Edits run under a
 * write slot, with the view lock released around each buffer call by View's helpers.
 */
#include "view/HexView.h"

#include "base/HexDigit.h"
#include "base/UserInterface.h"
#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "commands/BuiltinCommands.h"
#include "commands/CommandCall.h"
#include "state/EditorSettings.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace zav {

// The cell width is kept at least 1, since placeAtX divides by it.
HexView::HexView(ViewWindowHolder* holder, TextBuffer& buffer, InfoBar* infoBar, int cellWidth)
    : View(holder, buffer, infoBar), cellWidth_(std::max(1, cellWidth))
{
    // Under the read slot no edit slips in before the view listens (see AsciiView).
    ReadAccess access(buffer_);
    attach();
    // The byte line count replaces the newline-based one attach set: 40 bytes give 40 / 16 + 1 = 3
    // lines, and 32 bytes also 3, the last, empty line holding the end position 32.
    lineCount_ = buffer_.size() / kBytesPerLine + 1;
}

HexView::~HexView()
{
    // Unregistering in the derived destructor means a notification in progress has finished
    // (detach waits for it) before the HexView members are destroyed.
    detach();
}

void HexView::setCellWidth(int cellWidth)
{
    const Lock guard = lock();
    cellWidth_ = std::max(1, cellWidth);
}

HexView::Field HexView::field() const
{
    const Lock guard = lock();
    return field_;
}

int HexView::nibble() const
{
    const Lock guard = lock();
    return nibble_;
}

void HexView::switchField()
{
    const Lock guard = lock();
    field_ = field_ == Field::hex ? Field::character : Field::hex;
    // Each switch starts on the high digit, and changed_ makes the next cursorChanged report it.
    nibble_ = 0;
    changed_ = true;
}

void HexView::place(Position p)
{
    cursor_ = p;
    line_ = p / kBytesPerLine + 1;
    column_ = p % kBytesPerLine + 1;
}

// --- Keeping positions ----------------------------------------------------------

void HexView::inserted(TextBuffer& /*buffer*/, int slot, Position p, Position n, Position newlines)
{
    const Lock guard = lock();
    keepPositionsOnInsert(p, n, newlines);
    // keepPositionsOnInsert adds newlines to lineCount_, which the byte view does not count by, so
    // the count is recomputed from the size.
    lineCount_ = buffer_.size() / kBytesPerLine + 1;
    // Text inserted at the cursor leaves the cursor before it; only an insertion strictly before
    // the cursor moves it by n.
    if (p < cursor_)
        place(cursor_ + n);
    repaintFrom(slot, p, p + n);
    checkInvariants();
}

void HexView::deleted(TextBuffer& /*buffer*/, int slot, Position p, Position n, Position newlines)
{
    const Lock guard = lock();
    keepPositionsOnDelete(p, n, newlines);
    lineCount_ = buffer_.size() / kBytesPerLine + 1;
    // With p = 10 and n = 4, a cursor at 20 moves to 16, one at 12 (inside the removed bytes) to
    // 10, and one at 10 stays.
    if (cursor_ >= p + n)
        place(cursor_ - n);
    else if (cursor_ > p)
        place(p);
    repaintFrom(slot, p, p);
    checkInvariants();
}

void HexView::overwritten(TextBuffer& /*buffer*/, int slot, Position p, Position n)
{
    // The size is unchanged, so no position or line count moves; only the bytes from p are
    // repainted.
    repaintFrom(slot, p, p + n);
}

// --- Cursor ------------------------------------------------------------------------

bool HexView::setCursor(int /*slot*/, Position p)
{
    // Any byte position from 0 to the size is accepted, also one between CR and LF.
    if (p < 0 || p > buffer_.size())
        return false;
    const Lock guard = lock();
    place(p);
    return true;
}

bool HexView::jumpToLine(Position line)
{
    const Lock guard = lock();
    if (line < 1 || line > lineCount_)
        return false;
    place(std::min((line - 1) * kBytesPerLine + column_ - 1, buffer_.size()));
    return true;
}

bool HexView::lineDown()
{
    const Lock guard = lock();
    // Stepping onto the end position is allowed: with 40 bytes a cursor at 24 goes to 40, while
    // one at 25 stays.
    if (cursor_ + kBytesPerLine > buffer_.size())
        return false;
    place(cursor_ + kBytesPerLine);
    return true;
}

bool HexView::lineUp()
{
    const Lock guard = lock();
    if (cursor_ < kBytesPerLine)
        return false;
    place(cursor_ - kBytesPerLine);
    return true;
}

bool HexView::charRight()
{
    const Lock guard = lock();
    // In the hex field a step right first goes from the high to the low digit of the same byte;
    // the next step reaches the following byte's high digit.
    if (field_ == Field::hex && nibble_ == 0) {
        nibble_ = 1;
        return true;
    }
    if (cursor_ + 1 > buffer_.size())
        return false;
    place(cursor_ + 1);
    nibble_ = 0;
    return true;
}

bool HexView::charLeft()
{
    const Lock guard = lock();
    if (field_ == Field::hex && nibble_ == 1) {
        nibble_ = 0;
        return true;
    }
    if (cursor_ < 1)
        return false;
    place(cursor_ - 1);
    // Crossing a byte boundary leftwards in the hex field lands on the low digit of the previous
    // byte.
    if (field_ == Field::hex)
        nibble_ = 1;
    return true;
}

void HexView::toLineEnd()
{
    const Lock guard = lock();
    // The line's last byte, e.g. 47 for the line starting at 32, or the size when the line is
    // shorter.
    place(std::min(getLineStart() + kBytesPerLine - 1, buffer_.size()));
}

void HexView::toLineStart()
{
    const Lock guard = lock();
    place(getLineStart());
}

void HexView::setCursorColumn(Position column)
{
    const Lock guard = lock();
    // The column counts from 1 on the current line; a column below 1 or a position past the text
    // leaves the cursor where it is.
    const Position p = (line_ - 1) * kBytesPerLine + column - 1;
    if (column >= 1 && p <= buffer_.size())
        place(p);
}

void HexView::placeAtX(int x)
{
    {
        const Lock guard = lock();
        const int cell = x / cellWidth_;
        Position column = 1;
        // A click on the address cells selects the line's first byte, high digit.
        if (cell < kHexFieldCell) {
            field_ = Field::hex;
            nibble_ = 0;
        } else if (cell < kHexFieldCell + 3 * kBytesPerLine) {
            field_ = Field::hex;
            // Three cells per byte, the third being the gap: at cell width 1, x = 25 gives offset
            // 15, column 6, high digit; x = 26 and x = 27 both give column 6, low digit.
            column = (cell - kHexFieldCell) / 3 + 1;
            nibble_ = (cell - kHexFieldCell) % 3 != 0 ? 1 : 0;
        } else {
            field_ = Field::character;
            // The gap cells 58 and 59 and anything right of the text fall into the character
            // field, clamped to columns 1 to 16: cell 58 gives column 1, cell 80 column 16.
            column = std::clamp((cell - kCharacterFieldCell) + 1, 1, static_cast<int>(kBytesPerLine));
        }
        place(std::min(getLineStart() + column - 1, buffer_.size()));
    }
    // Runs after the inner block so the cursor mark is repainted at the new position; it takes the
    // lock itself.
    clampToLine();
}

void HexView::clampToLine()
{
    const Lock guard = lock();
    // Repaints the byte that carried the previous cursor mark, then the one under the cursor now,
    // and remembers it for the next call.
    if (lastCursorMark_ >= 0)
        repaintRange(-1, lastCursorMark_, lastCursorMark_ + 1);
    lastCursorMark_ = cursor_;
    repaintRange(-1, cursor_, cursor_ + 1);
}

void HexView::resetCursor()
{
    const Lock guard = lock();
    place(0);
    nibble_ = 0;
}

Position HexView::getLineStart() const
{
    const Lock guard = lock();
    // Position 37 gives 37 - 5 = 32.
    return cursor_ - cursor_ % kBytesPerLine;
}

Position HexView::getLineEnd() const
{
    const Lock guard = lock();
    return std::min(getLineStart() + kBytesPerLine, buffer_.size());
}

Position HexView::lineOffsetTo(Position p)
{
    const Lock guard = lock();
    return (p / kBytesPerLine + 1) - line_;
}

Position HexView::lineStartOf(Position line)
{
    // Lines below 1 give 0; no lock, as neither the cursor nor the buffer is read.
    return std::max(Position{0}, (line - 1) * kBytesPerLine);
}

Position HexView::moveLines(int /*slot*/, Position lineStart, Position& count)
{
    // Start of the last line: 40 bytes give 40 - 8 = 32.
    const Position lastLineStart = buffer_.size() - buffer_.size() % kBytesPerLine;
    const Position target = std::clamp(lineStart + count * kBytesPerLine, Position{0}, lastLineStart);
    // count is written back as the lines actually moved: from 0, count 5 with 40 bytes gives
    // target 32 and count 2; a negative count stops at 0.
    count = (target - lineStart) / kBytesPerLine;
    return target;
}

void HexView::rememberCursor()
{
    const Lock guard = lock();
    rememberedCursor_ = cursor_;
    rememberedField_ = field_;
    rememberedNibble_ = nibble_;
}

bool HexView::cursorChanged()
{
    const Lock guard = lock();
    // Field and nibble count as cursor state, so moving between the digits of one byte is a
    // change.
    const bool moved = cursor_ != rememberedCursor_ || field_ != rememberedField_ || nibble_ != rememberedNibble_;
    // changed_ is cleared on every call, whether or not the cursor moved.
    return std::exchange(changed_, false) || moved;
}

int HexView::cursorX()
{
    const Lock guard = lock();
    if (field_ == Field::character)
        return (column_ + kCharacterFieldCell - 1) * cellWidth_;
    return (3 * column_ + nibble_ + kHexFieldCell - 3) * cellWidth_;
}

int HexView::cursorWidth()
{
    const Lock guard = lock();
    return cellWidth_;
}

std::string HexView::statusText() const
{
    const Lock guard = lock();
    char text[32];
    // Right-aligned in ten characters; in relative display the offset from the origin set by
    // toggleRelativePos, negative before it.
    std::snprintf(text, sizeof text, "%10d", relative_ ? cursor_ - relativeOrigin_ : cursor_);
    return text;
}

std::string HexView::currentLineText(Position maxLength)
{
    const Position start = getLineStart();
    // Up to min(maxLength, 16) bytes from the cursor line's start; getText takes its own read
    // slot.
    return getText(start, std::min(maxLength, kBytesPerLine));
}

std::string HexView::lineText(Position line, bool hexAddress, bool dots)
{
    const Position start = lineStartOf(line);
    return formatLine(start, getText(start, kBytesPerLine), hexAddress, dots);
}

std::string HexView::formatLine(Position start, std::string_view bytes, bool hexAddress, bool dots)
{
    char field[16];
    // Eight digits plus two spaces, so the hex field starts at cell 10 (kHexFieldCell).
    std::snprintf(field, sizeof field, hexAddress ? "%8.8x  " : "%8.8d  ", static_cast<unsigned>(start));
    std::string text = field;
    for (Position i = 0; i < kBytesPerLine; ++i) {
        if (static_cast<std::size_t>(i) < bytes.size()) {
            // A missing byte on a short last line becomes three spaces, so the character field
            // always starts at 10 + 48 + 2 = 60.
            std::snprintf(field, sizeof field, "%2.2x ", static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]));
            text += field;
        } else {
            text += "   ";
        }
    }
    text += "  ";
    for (Position i = 0; i < kBytesPerLine; ++i) {
        if (static_cast<std::size_t>(i) >= bytes.size()) {
            text += ' ';
            continue;
        }
        const char byte = bytes[static_cast<std::size_t>(i)];
        // With dots, bytes below 32 and, read as signed char, those of 128 and above show as '.';
        // without dots every byte is copied as it is.
        text += dots && static_cast<signed char>(byte) < 32 ? '.' : byte;
    }
    return text;
}

// --- Block ----------------------------------------------------------------------------

void HexView::markAtCursor()
{
    const Lock guard = lock();
    const bool wasMarked = hasValidBlockMark();
    // The old block is repainted; the new one is empty at the cursor, so a previously valid block
    // reports blockMarked( 0 ).
    if (blockBegin_ != -1)
        repaintRange(-1, blockBegin_, blockEnd_);
    blockBegin_ = blockEnd_ = cursor_;
    notifyBlockMarked(wasMarked);
}

void HexView::endMark()
{
    const Lock guard = lock();
    // Without an anchor from beginMark only the marking depth goes down.
    if (stack_.empty()) {
        markingDepth_ = std::max(0, markingDepth_ - 1);
        return;
    }
    const Position anchor = stack_.back().position;
    const bool wasMarked = hasValidBlockMark();
    const Position oldBegin = blockBegin_;
    const Position oldEnd = blockEnd_;
    // The anchor is read, not popped; one at neither end of the current block starts a new block
    // there.
    if (anchor != blockBegin_ && anchor != blockEnd_)
        blockBegin_ = blockEnd_ = anchor;
    // fixed is the end that stays: block 10..20 with anchor 10 and cursor 5 keeps 20 and becomes
    // 5..20; with anchor 20 and cursor 25 it keeps 10 and becomes 10..25.
    const Position fixed = anchor == blockBegin_ && blockBegin_ != blockEnd_ ? blockEnd_ : blockBegin_;
    blockBegin_ = std::min(fixed, cursor_);
    blockEnd_ = std::max(fixed, cursor_);
    // Repaints the union of the old and new blocks, or only the new one when there was none.
    repaintRange(-1, oldBegin == -1 ? blockBegin_ : std::min(oldBegin, blockBegin_), std::max(oldEnd, blockEnd_));
    notifyBlockMarked(wasMarked);
    markingDepth_ = std::max(0, markingDepth_ - 1);
    checkInvariants();
}

// --- Editing ----------------------------------------------------------------------------

void HexView::insertString(std::string_view text)
{
    WriteAccess access(buffer_);
    const int slot = access.slot();
    Lock guard = lock();
    if (cursor_ > buffer_.size() || text.empty())
        return;
    bool groupOpen = false;
    // The undo group is opened at most once, so a replaced block, an overwritten byte and the
    // insertion undo together.
    const auto openGroup = [&] {
        if (!groupOpen)
            startUndoBlock(guard);
        groupOpen = true;
    };
    if (blockDueForReplacement()) {
        openGroup();
        removeText(guard, slot, blockBegin_, blockEnd_ - blockBegin_);
    }
    const bool insertMode = settings().insertmode.load() != 0;
    // In the character field, or with more than one byte, the text goes in as bytes; in overwrite
    // mode a single byte first removes the one under the cursor, except at the end of the text,
    // where it appends.
    if (field_ == Field::character || text.size() != 1) {
        if (!insertMode && text.size() == 1 && cursor_ < buffer_.size()) {
            openGroup();
            removeText(guard, slot, cursor_, 1);
        }
        const Position at = cursor_;
        insertText(guard, slot, at, text);
        place(at + static_cast<Position>(text.size()));
    } else if (const int digit = hexDigitValue(text.front()); digit >= 0) {
        const Position at = cursor_;
        // The byte is rewritten in overwrite mode, and in insert mode once its low digit is typed,
        // since the high digit already inserted it.
        const bool replaces = (!insertMode || nibble_ == 1) && at < buffer_.size();
        const auto old = static_cast<unsigned char>(replaces ? buffer_.charAt(slot, at) : 0);
        // Old byte 0x3A: typing '7' on the high digit gives 0x7A, then 'B' on the low digit gives
        // 0x7B; in insert mode the high digit inserts 0x70.
        const auto byte = static_cast<char>(nibble_ == 0 ? (digit << 4 | (old & 0x0F)) : ((old & 0xF0) | digit));
        startUndoBlock(guard);
        if (replaces)
            removeText(guard, slot, at, 1);
        insertText(guard, slot, at, std::string_view(&byte, 1));
        endUndoBlock(guard);
        // After the high digit the cursor stays on the byte, now on its low digit; after the low
        // digit it moves to the next byte's high digit.
        place(at);
        if (nibble_ == 1)
            place(at + 1);
        nibble_ ^= 1;
    }
    if (groupOpen)
        endUndoBlock(guard);
    checkInvariants();
}

void HexView::deleteCharacter()
{
    WriteAccess access(buffer_);
    Lock guard = lock();
    // A block due for replacement goes as a whole; otherwise the byte under the cursor, and
    // nothing at the end of the text.
    if (blockDueForReplacement())
        removeText(guard, access.slot(), blockBegin_, blockEnd_ - blockBegin_);
    else if (cursor_ < buffer_.size())
        removeText(guard, access.slot(), cursor_, 1);
}

void HexView::deleteBlock()
{
    WriteAccess access(buffer_);
    Lock guard = lock();
    if (!hasValidBlockMark())
        return;
    removeText(guard, access.slot(), blockBegin_, blockEnd_ - blockBegin_);
    // Leaves an empty block where the removed one began.
    blockEnd_ = blockBegin_;
}

void HexView::copyBlockToClipboard()
{
    std::string text;
    {
        ReadAccess access(buffer_);
        const Lock guard = lock();
        if (!hasValidBlockMark())
            return;
        text = buffer_.copyText(access.slot(), blockBegin_, blockEnd_ - blockBegin_);
    }
    // The clipboard gets the copy only after the read slot and the view lock are released.
    userInterface().copyToClipboard(text);
}

void HexView::cutBlockToClipboard()
{
    if (!hasValidBlockMark())
        return;
    copyBlockToClipboard();
    deleteBlock();
}

bool HexView::pasteBlockFromClipboard()
{
    // The clipboard text, and any warning clipboardText shows, come before the write slot is
    // taken.
    const std::optional<std::string> text = clipboardText();
    if (!text)
        return false;
    WriteAccess access(buffer_);
    const int slot = access.slot();
    Lock guard = lock();
    const bool wasMarked = hasValidBlockMark();
    const bool replaces = blockDueForReplacement();
    if (replaces) {
        startUndoBlock(guard);
        removeText(guard, slot, blockBegin_, blockEnd_ - blockBegin_);
    }
    const Position at = cursor_;
    insertText(guard, slot, at, *text);
    const Position end = at + static_cast<Position>(text->size());
    blockBegin_ = at;
    // With persistent blocks the pasted bytes become the block; otherwise the block is empty at
    // the insertion point.
    blockEnd_ = settings().persistentblocks.load() != 0 ? end : at;
    repaintRange(slot, at, end);
    place(end);
    if (replaces)
        endUndoBlock(guard);
    notifyBlockMarked(wasMarked);
    return true;
}

// --- Commands -----------------------------------------------------------------------------

std::optional<NodePtr> HexView::answer(CommandCall& call)
{
    // The builtin number is looked up once, on the first call.
    static const int switchFieldNumber = findBuiltinCommand("switchField")->number;
    if (call.number() == switchFieldNumber) {
        switchField();
        // An empty node means handled without a value; other commands go on to View::answer.
        return NodePtr();
    }
    return View::answer(call);
}

}  // namespace zav
