#pragma once

#include "base/MutexSemaphore.h"
#include "base/Vector.h"
#include "buffer/UndoEntry.h"
#include "buffer/UndoObserver.h"

#include <cstddef>
#include <cstdint>
#include <deque>

namespace zav {

// The undo history of one buffer, shared by every view on it: a list of entries
// from oldest to newest and the number of them whose change is applied to the
// text. Entries past that number form the redo part. The stored text is bounded
// by the maxUndoSize setting: the oldest entries go first, the newest never.
//
// The history also remembers where the text was last saved (or loaded) and
// tells its UndoObservers when undo or redo becomes possible or impossible.
// It is changed only under the buffer's write lock; observers may be added and
// removed from any thread.
class UndoHistory {
public:
    UndoHistory() = default;
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Adds an entry after the applied ones, dropping the redo part, then trims
    // the oldest entries while the stored text exceeds maxUndoSize.
    void push(UndoEntry entry);

    // One step of an undo (back) or a redo (forward): the entry to take back or
    // to apply again, or nullptr when there is none. The first step of a sequence
    // notes the state that endSequence compares with. The entry stays valid
    // until the next push or clear.
    const UndoEntry* stepBack();
    const UndoEntry* stepForward();
    // Ends a run of steps and tells the observers what changed during it.
    void endSequence();

    // Forgets every entry; the text as it now stands counts as saved (a load
    // clears the history).
    void clear();
    // The text as it now stands is the saved one.
    void markSaved();

    bool canUndo() const { return applied_ > 0; }
    bool canRedo() const { return applied_ < entries_.size(); }
    bool atSavedPoint() const { return savedAt_ >= 0 && static_cast<std::size_t>(savedAt_) == applied_; }
    bool truncated() const { return truncated_; }
    std::int64_t storedBytes() const { return storedBytes_; }
    std::size_t entryCount() const { return entries_.size(); }

    void addObserver(UndoObserver* observer);
    void removeObserver(UndoObserver* observer);

private:
    struct State {
        bool canUndo;
        bool canRedo;
        bool atSavedPoint;
    };
    State state() const { return {canUndo(), canRedo(), atSavedPoint()}; }
    void beginSequence();
    void dropNewest();
    void notify(bool undoChanged, bool redoChanged);

    std::deque<UndoEntry> entries_;
    std::size_t applied_ = 0;         // entries_[0 .. applied_) are applied to the text
    std::int64_t savedAt_ = -1;       // applied_ when the text was the saved one; -1: out of reach
    std::int64_t storedBytes_ = 0;    // text held by all entries
    bool truncated_ = false;          // entries were dropped for size once
    bool savedMarked_ = false;        // a save was marked on a non-empty history once
    bool inSequence_ = false;
    State before_{};                  // the state when the running sequence began

    MutexSemaphore observersMutex_;
    Vector<UndoObserver> observers_;
};

}  // namespace zav
