/*
 * Keeps the undo list and the count of applied entries in step with the text, and tells observers
 * when that changes. push appends a change and trims old entries. An undo or redo is a run of
 * stepBack or stepForward calls closed by endSequence, which compares the state noted at the first
 * step with the final one and notifies once. savedAt_ moves with the entries, so the saved point
 * stays right or becomes unreachable.
 */
#include "buffer/UndoHistory.h"

#include "state/EditorSettings.h"

namespace zav {

void UndoHistory::push(UndoEntry entry)
{
    const State old = state();
    // Any new change throws away the redo part, so afterwards canRedo is false and the new entry
    // is the newest.
    while (canRedo())
        dropNewest();
    if (savedAt_ > static_cast<std::int64_t>(applied_))
        savedAt_ = -1;  // the saved text was in the redo part that just went

    storedBytes_ += static_cast<std::int64_t>(entry.text.size());
    entries_.push_back(std::move(entry));
    applied_ = entries_.size();

    const std::int64_t limit = settings().maxUndoSize.load(std::memory_order_relaxed);
    // At least one entry always stays, so a single change larger than the limit is still kept.
    // Each drop lowers applied_ and savedAt_ by one: a savedAt_ of 3 becomes 2, and 0 becomes -1.
    while (storedBytes_ > limit && entries_.size() > 1) {
        truncated_ = true;
        storedBytes_ -= static_cast<std::int64_t>(entries_.front().text.size());
        entries_.pop_front();
        --applied_;
        // The state before the dropped entry can no longer be reached.
        savedAt_ = savedAt_ > 0 ? savedAt_ - 1 : -1;
    }
    // After a push, undo is always possible and redo never is, so undo changed only if it was
    // impossible before, and redo only if it was possible.
    notify(!old.canUndo, old.canRedo);
}

void UndoHistory::dropNewest()
{
    storedBytes_ -= static_cast<std::int64_t>(entries_.back().text.size());
    entries_.pop_back();
}

void UndoHistory::beginSequence()
{
    if (!inSequence_) {
        before_ = state();
        inSequence_ = true;
    }
}

const UndoEntry* UndoHistory::stepBack()
{
    if (!canUndo())
        return nullptr;
    beginSequence();
    // The decrement comes first: with applied_ 3 the step returns entries_[2], the newest applied
    // change.
    return &entries_[--applied_];
}

const UndoEntry* UndoHistory::stepForward()
{
    if (!canRedo())
        return nullptr;
    beginSequence();
    return &entries_[applied_++];
}

void UndoHistory::endSequence()
{
    if (!inSequence_)
        return;
    inSequence_ = false;
    const State now = state();
    const bool savedChanged = now.atSavedPoint != before_.atSavedPoint;
    // A moved saved point fires both notifications, because each one carries a saved-point flag.
    notify(now.canUndo != before_.canUndo || savedChanged, now.canRedo != before_.canRedo || savedChanged);
}

void UndoHistory::clear()
{
    entries_.clear();
    applied_ = 0;
    storedBytes_ = 0;
    // Setting 0 on an empty history makes atSavedPoint true at once.
    savedAt_ = 0;
    inSequence_ = false;
}

void UndoHistory::markSaved()
{
    savedAt_ = static_cast<std::int64_t>(applied_);
    if (!entries_.empty())
        savedMarked_ = true;
}

void UndoHistory::addObserver(UndoObserver* observer)
{
    MutexLock lock(observersMutex_);
    observers_.append(observer);
}

void UndoHistory::removeObserver(UndoObserver* observer)
{
    MutexLock lock(observersMutex_);
    observers_.remove(observer);
}

void UndoHistory::notify(bool undoChanged, bool redoChanged)
{
    if (!undoChanged && !redoChanged)
        return;
    const State now = state();
    // Without a marked save, undoing everything returns to the loaded text,
    // unless entries were dropped on the way.
    const bool unmodified = (!now.canUndo && !truncated_ && !savedMarked_) || now.atSavedPoint;
    MutexLock lock(observersMutex_);
    // By index: an observer may leave the list while it is told.
    if (undoChanged) {
        for (std::size_t i = 0; i < observers_.count(); ++i)
            observers_.at(i)->undoStateChanged(now.canUndo, unmodified);
    }
    if (redoChanged) {
        for (std::size_t i = 0; i < observers_.count(); ++i)
            observers_.at(i)->redoStateChanged(now.canRedo, now.atSavedPoint);
    }
}

}  // namespace zav
