#pragma once

#include "view/View.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

class ALineMoveListener;
class PixelMetrics;

// The text view: lines end with LF, CR LF or CR CR LF (the CRs belong to the
// line end, not to the line), columns count bytes and display columns expand
// tabs, and with virtual space the cursor's column may stand beyond the line's
// end while its position stays at the line end. It edits with insert and
// overwrite mode, stream and column blocks, and keeps every position right
// across edits from any view.
//
// The cursor's line is cached (start, length, and where its '\n' is), so that
// moving within a line or to a neighbouring one reads only the bytes nearby;
// finding the line of a far position counts newlines from the nearest of three
// anchors: the start of the text, the cursor's line, the end of the text.
//
// Invariant, besides View's: no position stands inside a line end (between the
// CRs and the LF of a CR LF or CR CR LF).
class AsciiView : public View {
public:
    // metrics measures x; it must outlive the view (or be replaced first).
    AsciiView(ViewWindowHolder* holder, TextBuffer& buffer, InfoBar* infoBar, const PixelMetrics& metrics);
    ~AsciiView() override;

    void setMetrics(const PixelMetrics& metrics);

    // --- Buffer observer --------------------------------------------------------
    void inserted(TextBuffer& buffer, int slot, Position position, Position length, Position newlines) override;
    void deleted(TextBuffer& buffer, int slot, Position position, Position length, Position newlines) override;
    void overwritten(TextBuffer& buffer, int slot, Position position, Position length) override;

    // --- Cursor -----------------------------------------------------------------
    bool setCursor(int slot, Position p) override;
    bool jumpToLine(Position line) override;
    bool lineDown() override;
    bool lineUp() override;
    bool charLeft() override;
    bool charRight() override;
    void toLineEnd() override;
    void toLineStart() override;
    void setCursorColumn(Position column) override;
    void setCursorColumnTmpDisVS(Position column, bool disable) override;
    void placeAtX(int x) override;
    // Chooses the column of the cursor's line nearest to x (see the .cpp).
    void moveToX(int x);
    void clampToLine() override;
    void resetCursor() override;

    Position getCursorColumn() const override;
    Position getLineStart() const override;
    Position getLineEnd() const override;
    // The cursor's byte column (1-based; beyond the line end in virtual space).
    Position byteColumn() const;
    // Bytes of the cursor's line, line end excluded.
    Position lineLength() const;
    Position lineOffsetTo(Position p) override;
    Position lineStartOf(Position line) override;
    Position moveLines(int slot, Position lineStart, Position& count) override;

    bool cursorChanged() override;
    void rememberCursor() override;
    int cursorX() override;
    int cursorWidth() override;
    std::string statusText() const override;
    std::string currentLineText(Position maxLength) override;

    void lockPaint() override { paintMutex_.lock(); }
    void unlockPaint() override { paintMutex_.unlock(); }

    void addLineMoveListener(ALineMoveListener& listener);
    void removeLineMoveListener(ALineMoveListener& listener);

    // --- Block ------------------------------------------------------------------
    void markAtCursor() override;
    void endMark() override;
    void modifierState(int keys) override;
    // The block's start and end display columns (column blocks).
    Position getMarkBeginColumn() const;
    Position getMarkEndColumn() const;
    // Sets one end of the block to a position, pulling the other along when the
    // block would turn inside out.
    void setBlockStart(Position p);
    void setBlockEnd(Position p);
    // Flips the columnblock setting for the whole program and runs
    // "columnBlockSet(%d);" on the holder.
    void toggleColumnBlock();
    // Display-column boundaries the window draws as thin vertical lines.
    void setDelimitorLines(std::vector<int> lines);
    std::vector<int> delimitorLines() const;

    // --- Editing ----------------------------------------------------------------
    void insertString(std::string_view text) override;
    void deleteCharacter() override;
    void deleteBlock() override;
    void copyBlockToClipboard() override;
    void cutBlockToClipboard() override;
    bool pasteBlockFromClipboard() override;
    // Fills the text at p from display column fromColumn to toColumn with blanks
    // (tabs where they fit when optimalfill is on), under a write lock of its
    // own and without an undo group; returns the position after the blanks.
    Position indent(Position p, Position fromColumn, Position toColumn);

protected:
    std::optional<NodePtr> answer(CommandCall& call) override;
    void restoreEntry(int slot, const StackEntry& entry) override;
    Position settle(int slot, Position p) const override;

private:
    // Reads the cursor's line (start, length, '\n') for the line holding p.
    void cacheLineOf(int slot, Position p);
    // The line of p counted from the nearest anchor.
    Position lineOf(int slot, Position p, bool useCursorLine = true);
    // Measures the cursor's line for x, unless the cache is current.
    void layoutCursorLine();
    int xOfColumn(Position column);
    Position columnAtX(int x);
    bool virtualSpaceOn() const;
    // Places the cursor on its line at a byte column.
    void placeAtColumn(Position column);
    bool jumpToLineUnder(int slot, Position line);
    void tellLineMove(Position oldLine);
    // The column-block form of copy and delete.
    std::string columnBlockText(int slot);
    void deleteColumnBlock(Lock& guard, int slot);
    // Brings the text at p from display column `from` to display column `to` by
    // inserting blanks; p advances past them. Opens an undo group when none is
    // open and mayOpen is set (groupOpen then becomes true). Under the write
    // lock. True if it inserted.
    bool fill(Lock& guard, int slot, Position& p, Position from, Position to, bool& groupOpen, bool mayOpen);
    void pasteColumns(Lock& guard, int slot, std::string_view text);
    void deleteBlockUnder(Lock& guard, int slot);
    // After an edit: the cursor's line and column again, keeping a virtual column.
    void recacheAfterEdit(int slot, Position virtualExtra);
    // Columns beyond the line end the cursor stands in virtual space.
    Position virtualExtra() const;
    // The display column of a position (read through slot).
    Position displayColumnAt(int slot, Position p);
    // The byte range of a line's content between two display columns.
    struct Piece {
        Position start;
        Position end;
    };
    Piece pieceOfLine(int slot, Position lineStart, Position left, Position right);
    // The start of the line holding p, and the end of its content.
    Position lineStartAt(int slot, Position p);
    Position contentEndFrom(int slot, Position lineStart);

    const PixelMetrics* metrics_;
    std::mutex paintMutex_;

    Position lineStart_ = 0;
    Position lineLength_ = 0;
    Position lineBreak_ = 0;  // the '\n' ending the cursor's line, or size for the last line
    std::optional<int> rememberedX_;
    bool virtualSpaceSuspended_ = false;
    Position blockStartColumn_ = 1;
    Position blockEndColumn_ = 1;
    std::optional<int> keptColumnBlock_;

    std::string lineBytes_;   // the cursor line's content
    std::vector<int> edges_;  // x of each of its bytes, then past it
    bool layoutValid_ = false;
    int layoutTabSize_ = 0;   // the tab size edges_ was measured with

    std::vector<ALineMoveListener*> listeners_;
    std::vector<int> delimitorLines_;
};

}  // namespace zav
