#pragma once

#include "buffer/BufferObserver.h"
#include "buffer/Position.h"
#include "buffer/UndoObserver.h"
#include "script/ZCommandExecutor.h"

#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

class CommandCall;
class InfoBar;
class TextBuffer;
class ViewWindowHolder;

// One way of looking at a TextBuffer and editing it: a cursor, a marked block,
// saved, numbered and stacked positions, a marked range and a highlighted line,
// and the command handler that turns script commands into reads and edits.
// AsciiView shows text, HexView bytes; the two of one control share the buffer.
//
// Threads. The view's own thread (a command queue, or a test) moves the cursor
// and edits; painting reads from the user-interface thread; `inserted` and
// `deleted` arrive on whichever thread edits the buffer, with its write lock
// held. The view's state is guarded by its own recursive mutex, always taken
// after the buffer's lock (a read slot or the write lock) and never held while
// waiting for the buffer, so edits from other threads cannot deadlock with it.
// Reading the text always goes through a slot: the caller's, the writer's in
// notifications, or a read slot taken for the purpose.
//
// Invariants (after every operation and every edit, checked in debug builds):
// every position lies in 0 ... size; block begin <= end, or both -1; saved
// positions are sorted and distinct.
class View : public BufferObserver, public virtual UndoObserver, public ZCommandExecutor {
public:
    static constexpr int kNumberedPositions = 10;

    // A position pushed by pushPos; column and line are 0 when an edit moved it.
    struct StackEntry {
        Position position = 0;
        Position column = 0;
        Position line = 0;
        bool visible = false;
    };

    // Registers the view with the buffer's views list and undo history; a null
    // holder makes a view that never repaints or runs commands.
    View(ViewWindowHolder* holder, TextBuffer& buffer, InfoBar* infoBar);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // --- Buffer and undo observer -------------------------------------------
    void modifiedChanged(bool modified) override;
    void nameChanged() override;
    void undoStateChanged(bool canUndo, bool unmodified) override;
    void redoStateChanged(bool canRedo, bool atSavedPoint) override;

    // --- Saved positions ------------------------------------------------------
    // Toggles the cursor in the sorted list of saved positions.
    virtual void savePos();
    virtual void clearSavedPositions();
    // To the next (previous) saved position after (before) the cursor, wrapping
    // around; then the cursor's line is highlighted.
    virtual void jumpToNextPos();
    virtual void jumpToPrevPos();
    virtual int hasSavedPositions() const;
    std::vector<Position> savedPositions() const;

    // Numbered positions 0 ... 9; other numbers are ignored. -1 when unset.
    void saveNumberedPos(int number);
    void jumpToNumberedSavedPos(int number);
    Position numberedPos(int number) const;

    // The position stack: pushPos keeps the cursor, popPos takes the top back
    // (moving there when restore is set). Popping an empty stack warns and
    // returns false.
    virtual void pushPos(bool visible);
    virtual bool popPos(bool restore);
    std::vector<StackEntry> positionStack() const;

    // --- Cursor ---------------------------------------------------------------
    // Moves the cursor to position p (read through slot); false, changing
    // nothing, outside 0 ... size.
    virtual bool setCursor(int slot, Position p) = 0;
    // setCursor under a read slot of its own.
    bool jumpToPosition(Position p);
    bool toDocumentStart();
    bool toDocumentEnd();
    virtual bool jumpToLine(Position line) = 0;
    virtual bool lineDown() = 0;
    virtual bool lineUp() = 0;
    virtual bool charLeft() = 0;
    virtual bool charRight() = 0;
    virtual void toLineEnd() = 0;
    virtual void toLineStart() = 0;
    // Column 1-based, in cells.
    virtual void setCursorColumn(Position column) = 0;
    // setCursorColumn with virtual space off for this one move when disable is set.
    virtual void setCursorColumnTmpDisVS(Position column, bool disable);
    // Places the cursor at a pixel x of its line (a mouse click).
    virtual void placeAtX(int x) = 0;
    // Keeps the cursor inside its line after vertical moves.
    virtual void clampToLine() {}
    virtual void resetCursor() = 0;

    Position getPosition() const;
    Position getLine() const;
    // The cursor's column as the user sees it (display column for text).
    virtual Position getCursorColumn() const;
    Position lineCount() const;
    // Start of the cursor's line; first line-end position of it.
    virtual Position getLineStart() const = 0;
    virtual Position getLineEnd() const = 0;
    // Newlines between the cursor and p, negative when p is before.
    virtual Position lineOffsetTo(Position p) = 0;
    // The position where a line (1-based) starts.
    virtual Position lineStartOf(Position line) = 0;
    // Walks count lines forward (or back, when negative) from a line start and
    // returns the new line start; count comes back as the lines actually walked.
    virtual Position moveLines(int slot, Position lineStart, Position& count) = 0;
    bool isAtEnd(Position p) const;

    // Notes the cursor; cursorChanged then tells whether it moved since (or the
    // changed flag was set), clearing the flag.
    virtual void rememberCursor();
    virtual bool cursorChanged();

    // Pixel x of the cursor and the caret's width.
    virtual int cursorX() = 0;
    virtual int cursorWidth() = 0;

    virtual std::string statusText() const = 0;
    // Up to maxLength bytes of the cursor's line.
    virtual std::string currentLineText(Position maxLength) = 0;

    virtual bool isHexView() const { return false; }
    virtual void lockPaint() {}
    virtual void unlockPaint() {}

    // --- Block ----------------------------------------------------------------
    Position getBlockStart() const;
    Position getBlockEnd() const;
    // Begin != -1 and begin < end.
    bool hasValidBlockMark() const;
    // Clears the block and repaints where it was.
    void resetMark();
    virtual void markAtCursor() = 0;
    // Marking: beginMark pushes the cursor as the anchor; endMark spans the block
    // from the anchor to the cursor.
    void beginMark();
    virtual void endMark() = 0;
    bool isMarking() const;
    int markingDepth() const;
    // Marking depth 1 when off is false, else 0.
    void setMarking(bool off);
    void keepBlock(bool keep);
    // The modifier keys held (Ctrl 1, Alt 2, Shift 4) as a marking command begins.
    virtual void modifierState(int keys) { (void)keys; }

    // --- Marked range and highlight --------------------------------------------
    void setMarkedRange(Position from, Position to);
    void clearMarkedRange();
    Position markedRangeStart() const;
    Position markedRangeEnd() const;
    void setHighlight(Position position, Position value);
    void clearHighlight();
    Position highlightPosition() const;
    Position highlightValue() const;

    // --- Relative display -------------------------------------------------------
    void toggleRelativePos();
    bool relativeDisplay() const;

    // --- Text -------------------------------------------------------------------
    // length bytes at p (slot -1: under a read slot of its own).
    std::string getText(Position p, Position length, int slot = -1);
    // The byte at p through a read slot of its own; 0 outside the text.
    char getChar(Position p);
    TextBuffer& getBuffer() const { return buffer_; }

    // --- Editing ------------------------------------------------------------------
    virtual void insertString(std::string_view text) = 0;
    // Inserts the bytes at the cursor as they are, the cursor ending behind them.
    // Unlike typed text they never replace the block or write over the text after
    // the cursor: a program's captured output must not destroy what it lands in.
    void insertAtCursor(std::string_view bytes);
    virtual void deleteCharacter() = 0;
    virtual void deleteBlock() = 0;
    virtual void copyBlockToClipboard() = 0;
    virtual void cutBlockToClipboard() = 0;
    virtual bool pasteBlockFromClipboard() = 0;
    void copyBlockToZClipboard();
    bool pasteBlockFromZClipboard();
    // Undo or redo one step of the buffer's history; the cursor goes where it
    // changed. False when there was nothing to take back (put back).
    virtual bool undo();
    virtual bool redo();
    // Deletes size bytes at p (up to the end of the text).
    void deleteText(Position p, Position size);

    // Read slots a script took with readRequest and holds across commands.
    int scriptReadRequest();
    // Gives back the newest one; false when the script holds none.
    bool scriptReadRelease();
    bool scriptHoldsReadSlot() const;
    // After the text was replaced without notifications (a conversion): every
    // position is forgotten, the cursor goes to 0 and the lines are counted again.
    void resync();

    // --- Holder -------------------------------------------------------------------
    ViewWindowHolder* holder() const { return holder_; }
    InfoBar* infoBar() const { return infoBar_; }

    // --- Commands -----------------------------------------------------------------
    // The view's command handler: the commands every view answers, then those
    // registered with registerViewCommand, then the next executor.
    NodePtr execute(const std::string& name, VariableTable& arguments, Evaluator& evaluator,
                    int builtinNumber) override;
    // The executor that gets every command the view does not answer; the common
    // commands unless set.
    void setNextExecutor(ZCommandExecutor& next) { next_ = &next; }

protected:
    using Lock = std::unique_lock<std::recursive_mutex>;
    // Counts the lines and joins the buffer's views list and undo history; a
    // derived constructor calls it last, under a read slot, so that no edit
    // slips in between counting and listening.
    void attach();
    // Leaves the buffer's lists; a derived destructor calls it first, so that no
    // notification reaches a half-destroyed view.
    void detach();
    Lock lock() const { return Lock(mutex_); }

    // Edits of the buffer made while holding this view's lock (taken once): the
    // lock is let go for the edit, because the edit tells every view of the
    // buffer, each taking its own lock after the buffer's observer list - the
    // order every writer keeps. The write lock keeps other writers out meanwhile.
    bool insertText(Lock& guard, int slot, Position p, std::string_view bytes);
    Position removeText(Lock& guard, int slot, Position p, Position n);
    void startUndoBlock(Lock& guard);
    void endUndoBlock(Lock& guard);

    // The system clipboard's text for a paste; characters it held that the
    // editor's encoding cannot are '?' now, and the user is told how many.
    // Call without any lock: the clipboard lives on the user-interface thread.
    static std::optional<std::string> clipboardText();

    // Runs "blockMarked( %d );" on the holder when whether a block is marked
    // differs from wasMarked.
    void notifyBlockMarked(bool wasMarked);
    // Runs a script command on the holder, if any.
    void runOnHolder(std::string_view text) const;
    void repaintRange(int slot, Position from, Position to) const;
    void repaintFrom(int slot, Position from, Position to) const;
    // Moves the cursor to a popped stack entry; a text view restores its column.
    virtual void restoreEntry(int slot, const StackEntry& entry);
    // Where the cursor is on an edit by another party; the shared part of
    // keeping positions. Under the writer's slot and this view's lock.
    void keepPositionsOnInsert(Position p, Position n, Position newlines);
    void keepPositionsOnDelete(Position p, Position n, Position newlines);
    // Snaps a position out of a line end unit; the hex view keeps bytes as they are.
    virtual Position settle(int slot, Position p) const { (void)slot; return p; }
    // Applies settle to every kept position (after an edit).
    void settleKeptPositions(int slot);
    // Debug builds check the invariants; given a slot, also that no kept
    // position stands inside a line end.
    void checkInvariants(int slot = -1) const;
    // Whether the block is due for replacement by typing, deleting or pasting.
    bool blockDueForReplacement() const;
    // Highlights the cursor's line (after jumping to a saved position).
    void highlightCursorLine();

    // Answers a command this kind of view knows: a text or hex view tries its
    // own commands, then the ones every view answers. Nothing when it does not
    // know the command.
    virtual std::optional<NodePtr> answer(CommandCall& call);

    TextBuffer& buffer_;
    ViewWindowHolder* const holder_;
    InfoBar* const infoBar_;

    mutable std::recursive_mutex mutex_;
    Position cursor_ = 0;
    Position lineCount_ = -1;
    Position line_ = 1;
    Position column_ = 1;  // 1-based byte column; beyond the line end in virtual space
    Position blockBegin_ = -1;
    Position blockEnd_ = -1;
    Position markedStart_ = -1;
    Position markedEnd_ = -1;
    Position highlightPosition_ = -1;
    Position highlightValue_ = -1;
    int markingDepth_ = 0;
    std::array<Position, kNumberedPositions> numbered_;
    std::vector<Position> saved_;
    std::vector<StackEntry> stack_;
    bool relative_ = false;
    Position relativeOrigin_ = 0;
    bool changed_ = false;
    Position rememberedCursor_ = -1;
    Position rememberedColumn_ = -1;
    std::vector<int> scriptSlots_;
    std::atomic<bool> backAtSavedText_{false};  // the history said so during an undo or redo

private:
    ZCommandExecutor* next_;
};

}  // namespace zav
