#pragma once

#include "base/AObject.h"
#include "base/MutexSemaphore.h"
#include "base/Semaphore.h"
#include "base/Vector.h"
#include "buffer/BlockStore.h"
#include "buffer/BufferLock.h"
#include "buffer/BufferObserver.h"
#include "buffer/FileTime.h"
#include "buffer/LoadObserver.h"
#include "buffer/Position.h"
#include "buffer/UndoHistory.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zav {

// Who hears of an edit and whether undo remembers it. Editing commands use the
// defaults; undo and redo do not record; the file loader tells nobody.
struct EditOptions {
    bool notifyViews = true;
    bool notifyWindows = true;
    bool recordUndo = true;
};
inline constexpr EditOptions kSilentEdit{false, false, false};

// What an undo or redo did: whether the history moved at all, and where the
// cursor of the view that ran it belongs (after the last text put back, or where
// the last text was taken out) when at least one change was applied.
struct UndoResult {
    bool stepped = false;
    std::optional<Position> cursor;

    explicit operator bool() const { return stepped; }
};

// Walks the blocks front to back for saving; the caller owns the position, so a
// save and an autosave may walk at the same time.
class BlockCursor {
private:
    friend class TextBuffer;
    const TextBlock* next_ = nullptr;
};

// One text held in memory: a loaded file, a scratch text or the message log.
// It keeps the bytes (a BlockStore), the undo history, the file's name, encoding
// and time, the modified and loaded flags, and three observer lists.
//
// Every access goes through the reader/writer lock: readRequest/readRelease
// around reads, writeRequest/writeRelease around edits (ReadAccess and
// WriteAccess in BufferAccess.h do that for a scope). Both hand out a slot that
// the reading and editing operations take; a slot belongs to the thread that
// took it. Several controls may show one buffer; BufferRegistry decides when it
// dies.
class TextBuffer : public AObject {
public:
    // The bytes a long line must exceed to set the long-lines flag.
    static constexpr Position kLongLine = 5000;

    // A buffer without a name.
    TextBuffer();
    // A named buffer: a full path for a file, or a name beginning with '*' for a
    // text without one ("*scratch0*", "*messages*"). A file's time is read when
    // the file can be opened.
    explicit TextBuffer(std::string_view name);
    ~TextBuffer() override;

    // --- Name, file and encoding -------------------------------------------
    std::string name() const;
    void setName(std::string_view name);
    bool hasName() const { return hasName_; }

    // Last-write time of the file when it was last loaded or saved.
    std::optional<FileTime> fileTime() const;
    void setFileTime(std::optional<FileTime> time);

    // 0 = the editor's byte encoding (Windows-1252), 1 = UTF-8, 2 = UTF-16LE.
    int encoding() const { return encoding_.load(std::memory_order_relaxed); }
    // Sets the encoding and its byte-order mark (EF BB BF for 1, FF FE for 2,
    // none for 0); any other code is stored and leaves the mark as it was.
    void setEncoding(int code);
    // The mark written before the text on saving; empty for none.
    std::string byteOrderMark() const;

    // --- State flags --------------------------------------------------------
    bool modified() const { return modified_.load(std::memory_order_acquire); }
    // Changes the modified flag and tells the views; with markSaved the undo
    // history also notes the present text as the saved one. Does nothing when
    // the flag already has the value. Takes the write lock, so a thread must not
    // call it while it holds a read slot (unless it is the writer).
    void setModified(bool value, bool markSaved = false);
    bool loaded() const { return loaded_.load(std::memory_order_acquire); }
    // Set when an inserted piece held a line longer than kLongLine bytes.
    bool longLines() const { return longLines_.load(std::memory_order_relaxed); }
    // A load finished: not modified (without telling), loaded, long-lines flag as
    // the loader found it; the load observers are told.
    void notifyLoaded(bool longLines, bool reloaded);
    // Set by a load that could not bring the whole file in (a read error, a file
    // larger than a buffer holds) with how many of the file's bytes stayed out
    // (0 when that is not known); cleared by a complete load and by a save that
    // wrote the whole buffer. Saving such a buffer over its file would cut the
    // file short, so saving asks first.
    void setPartlyLoaded(bool partly, long long bytesLeftOut = 0);
    bool partlyLoaded() const { return partlyLoaded_.load(std::memory_order_acquire); }
    long long bytesLeftOut() const { return bytesLeftOut_.load(std::memory_order_acquire); }
    // The buffer was saved under a new name: the views are told.
    void notifyNameChanged();

    // --- Lock ---------------------------------------------------------------
    // Holds the buffer for writing; returns the writer's slot (-1 without one).
    // The writer may call it again on its own thread.
    int writeRequest(bool withSlot = true);
    // Leaves one level of writing; when the writer has left, the windows list
    // hears writeFinished.
    void writeRelease(bool withSlot = true);
    // Takes a read slot, waiting at most timeoutMs for a writer to leave and for
    // the extra object (held by the caller afterwards); -1 on time-out.
    int readRequest(Semaphore* extraHandle = nullptr, int timeoutMs = kWaitForever);
    // Gives back a read slot of the calling thread; false for any other number.
    bool readRelease(int slot);
    // True when the calling thread holds the slot: check numbers that come from
    // scripts before reading through them.
    bool holdsSlot(int slot) const { return lock_.holdsSlot(slot); }
    int readerCount() const { return lock_.readerCount(); }
    int writerDepth() const { return lock_.writerDepth(); }

    // --- Text (under a slot of the calling thread) ----------------------------
    Position size() const { return store_.size(); }
    Position newlineCount() const { return store_.newlineCount(); }

    // The byte at position, moving the slot there; 0 outside the text.
    char charAt(int slot, Position position) { return store_.charAt(lock_.slot(slot), position); }
    // The same without a slot: the writer reads through its own slot, any other
    // thread through a read slot of its own for this one byte.
    char charAt(Position position);
    // Number of '\n' bytes at positions from ... to-1.
    Position countNewlines(int slot, Position from, Position to);
    // The position of the count-th '\n' at or after from, or -1 when there are
    // fewer; findNewlineBack searches back from just before `before`.
    Position findNewline(int slot, Position from, Position count = 1)
    {
        return store_.findNewlineForward(lock_.slot(slot), from, count);
    }
    Position findNewlineBack(int slot, Position before, Position count = 1)
    {
        return store_.findNewlineBackward(lock_.slot(slot), before, count);
    }
    // The bytes at position ... position+length-1 that lie inside the text.
    std::string copyText(int slot, Position position, Position length);
    // The whole block that holds position (moving the slot there), with the
    // position of its first byte in blockStart; empty outside the text. For
    // reading long stretches without a call per byte (BufferReader): valid while
    // the caller holds its slot and nobody writes.
    std::string_view blockAt(int slot, Position position, Position& blockStart);

    // Inserts bytes at position (0 ... size) under the write lock: sets the
    // modified flag, records the insertion for undo, updates the long-lines flag
    // and tells the observers. False, changing nothing, for a position outside
    // the text or a text that would outgrow 32-bit positions; an empty insert
    // changes nothing.
    bool insertText(int slot, Position position, std::string_view bytes, EditOptions options = {});
    // Removes length bytes at position under the write lock (cut at the end of
    // the text) and returns how many went; 0, changing nothing, for a position
    // outside the text or a length below 1.
    Position removeText(int slot, Position position, Position length, EditOptions options = {});
    // Writes bytes over as many at position, under the write lock, as one change:
    // one undo record and one `overwritten` notification, every position staying
    // where it was. False, changing nothing, when the range does not lie inside
    // the text or when the old or the new bytes hold a line break ('\n' or
    // '\r'): that would move lines, so the caller removes and inserts instead.
    // An empty text changes nothing.
    bool overwriteText(int slot, Position position, std::string_view bytes, EditOptions options = {});
    // Appending in place, for a loader that reads a file straight into the
    // blocks (under the write lock, with the writer's slot). prepareAppend says
    // how many bytes are coming, so that their memory is taken in one piece;
    // appendRoom gives writable memory right after the last byte, at least one
    // byte and at most wanted (> 0); appendFromRoom then makes the first length
    // bytes of that room text exactly as insertText at the end would (blocks,
    // flags, undo, observers), and false, changing nothing, when the text would
    // outgrow 32-bit positions. finishAppend gives back memory taken and not
    // filled. A room is good until the next call of any of these or any edit.
    void prepareAppend(std::size_t bytes);
    std::span<char> appendRoom(int slot, std::size_t wanted);
    bool appendFromRoom(int slot, Position length, EditOptions options = {});
    void finishAppend();
    // Counts the changes of the text: a save compares it before and after
    // writing to tell whether the file got the text the buffer now holds.
    std::uint64_t editCount() const { return editCount_.load(std::memory_order_acquire); }

    // The blocks one after another, each as a piece of text, then nothing.
    // Under a read slot.
    std::optional<std::string_view> firstBlockForWriting(BlockCursor& cursor) const;
    std::optional<std::string_view> nextBlockForWriting(BlockCursor& cursor) const;

    // Writes the integrity dump: a line per block into name and the blocks'
    // bytes into name followed by "2". A relative name goes to the per-user
    // directory (the working directory when there is none). Takes its own read
    // slot. False when a file cannot be written.
    bool dumpBlocks(const std::string& name);
    // An empty string when the blocks and the hint are sound, else what is
    // wrong. Takes its own read slot.
    std::string verifyIntegrity();

    // --- Undo ---------------------------------------------------------------
    // Takes back (puts back) the newest (next) change or group of changes, under
    // the write lock, skipping empty groups.
    UndoResult undo();
    UndoResult redo();
    // Open and close a group of changes that undo takes back as one; groups nest.
    void startUndoBlock();
    void endUndoBlock();
    // Forgets the history (after a load).
    void clearUndoHistory();
    // For queries and for adding UndoObservers; change it only under the write lock.
    UndoHistory& undoHistory() { return undo_; }

    // --- Observers ----------------------------------------------------------
    // Views and the message window; told of edits, modified flag and renaming.
    void addViewObserver(BufferObserver* observer);
    void removeViewObserver(BufferObserver* observer);
    // View windows; told of edits and of every writer leaving.
    void addWindowObserver(BufferObserver* observer);
    void removeWindowObserver(BufferObserver* observer);
    // Edit controls waiting for a load to finish.
    void addLoadObserver(LoadObserver* observer);
    void removeLoadObserver(LoadObserver* observer);

private:
    enum class Direction { back, forward };
    UndoResult replay(Direction direction);
    std::optional<Position> apply(int slot, const UndoEntry& entry, Direction direction);
    void pushMarker(UndoEntry::Kind kind);
    // After the block list changed under the writer's slot.
    void edited(int slot);
    void notifyEdit(bool inserted, int slot, Position position, Position length, Position newlines,
                    const EditOptions& options);
    template <typename Tell>
    void tellEdit(const EditOptions& options, Tell tell);

    BlockStore store_;
    BufferLock lock_;
    UndoHistory undo_;

    mutable std::mutex fileMutex_;  // name, file time and byte-order mark
    std::string name_;
    const bool hasName_;
    std::optional<FileTime> fileTime_;
    std::string byteOrderMark_;
    std::atomic<int> encoding_{0};

    std::atomic<std::uint64_t> editCount_{0};
    std::atomic<bool> modified_{false};
    std::atomic<bool> loaded_{false};
    std::atomic<bool> longLines_{false};
    std::atomic<bool> partlyLoaded_{false};
    std::atomic<long long> bytesLeftOut_{0};

    MutexSemaphore viewsMutex_;  // views list and load list
    Vector<BufferObserver> views_;
    Vector<LoadObserver> loadObservers_;
    MutexSemaphore windowListMutex_;
    Vector<BufferObserver> windows_;
};

}  // namespace zav
