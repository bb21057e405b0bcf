/*
 * Keeps one buffer's text in a BlockStore behind a lock with numbered access slots, together with
 * its file name, file time, encoding mark, state flags, undo history and observer lists.
 * Insertions, appends and removals check bounds and Position overflow, mark the buffer modified,
 * record undo when asked, change the store, bump editCount_, move all slots onto the writer's slot
 * and then tell observers. Their callers must be the writer and must hold the slot they pass, as
 * the asserts check. Undo and redo replay history entries through the same edit methods with
 * recording switched off. fileMutex_ guards the file fields, viewsMutex_ guards views and load
 * observers, and windowListMutex_ guards windows.
 */
#include "buffer/TextBuffer.h"

#include "buffer/Autosave.h"
#include "buffer/BufferAccess.h"
#include "buffer/ByteScan.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <limits>
#include <memory>

namespace zav {

namespace {

// True when a line of the piece is longer than TextBuffer::kLongLine bytes; a
// line counts up to and including its '\n', and an unterminated tail counts too.
bool hasLongLine(std::string_view bytes)
{
    // The finder starts at a line length of zero, so only the piece's own bytes count toward a
    // line.
    LongLineFinder finder(static_cast<std::size_t>(TextBuffer::kLongLine));
    finder.add(bytes);
    return finder.found();
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Tells every observer of a list, by index: one may leave while it is told.
template <typename Observer, typename Tell>
void tellAll(MutexSemaphore& mutex, const Vector<Observer>& list, Tell tell)
{
    // The mutex is held for the whole walk, and count() is read again on every pass.
    MutexLock lock(mutex);
    for (std::size_t i = 0; i < list.count(); ++i)
        tell(*list.at(i));
}

}  // namespace

// lock_ is built over the store's front, so store_ must be constructed first, which depends on the
// order the members are declared in.
TextBuffer::TextBuffer() : lock_(store_.front()), hasName_(false) {}

TextBuffer::TextBuffer(std::string_view name) : lock_(store_.front()), name_(name), hasName_(true)
{
    // An empty name, or one starting with '*', gets no file time read from disk.
    if (!name_.empty() && name_.front() != '*')
        fileTime_ = readFileTime(name_);
}

TextBuffer::~TextBuffer()
{
    // Waits for anyone still reading, then frees the blocks.
    lock_.writeRequest(true);
    // The blocks are freed before the slots move to the store's front, so no slot is left on a
    // freed block when the write lock is released.
    store_.freeAllBlocks();
    lock_.moveAllSlotsTo(store_.front());
    lock_.writeRelease(true);
    // Unsaved work no longer needs its crash copy.
    deleteAutosaveCopies(*this);
}

// --- Name, file and encoding -------------------------------------------------

std::string TextBuffer::name() const
{
    std::lock_guard lock(fileMutex_);
    return name_;
}

void TextBuffer::setName(std::string_view name)
{
    std::lock_guard lock(fileMutex_);
    name_ = name;
}

std::optional<FileTime> TextBuffer::fileTime() const
{
    std::lock_guard lock(fileMutex_);
    return fileTime_;
}

void TextBuffer::setFileTime(std::optional<FileTime> time)
{
    std::lock_guard lock(fileMutex_);
    fileTime_ = time;
}

void TextBuffer::setEncoding(int code)
{
    std::lock_guard lock(fileMutex_);
    // Codes 0, 1 and 2 equal Encoding::kAnsi, kUtf8 and kUtf16, and these marks equal the ones
    // detectMark looks for. Any other code is stored but leaves the previous mark in place.
    encoding_.store(code, std::memory_order_relaxed);
    switch (code) {
    case 0:
        byteOrderMark_.clear();
        break;
    case 1:
        byteOrderMark_ = "\xEF\xBB\xBF";
        break;
    case 2:
        byteOrderMark_ = "\xFF\xFE";
        break;
    default:
        break;
    }
}

std::string TextBuffer::byteOrderMark() const
{
    std::lock_guard lock(fileMutex_);
    return byteOrderMark_;
}

// --- State flags ---------------------------------------------------------------

void TextBuffer::setModified(bool value, bool markSaved)
{
    // A quick test without the lock skips the case of no change. The same test under the write
    // access catches another thread that changed the flag while this one waited.
    if (modified() == value)
        return;
    WriteAccess access(*this, false);
    if (modified() == value)
        return;
    if (markSaved)
        undo_.markSaved();
    modified_.store(value, std::memory_order_release);
    tellAll(viewsMutex_, views_, [&](BufferObserver& view) { view.modifiedChanged(value); });
}

void TextBuffer::notifyLoaded(bool longLines, bool reloaded)
{
    // loaded_ is stored last with release order, so a thread that acquires it and sees true also
    // sees the cleared modified flag and the long-line flag.
    modified_.store(false, std::memory_order_release);
    longLines_.store(longLines, std::memory_order_relaxed);
    loaded_.store(true, std::memory_order_release);
    tellAll(viewsMutex_, loadObservers_, [&](LoadObserver& control) { control.loaded(longLines, reloaded); });
}

void TextBuffer::setPartlyLoaded(bool partly, long long bytesLeftOut)
{
    // The byte count is stored before the flag and is zero whenever the flag is false.
    bytesLeftOut_.store(partly ? bytesLeftOut : 0, std::memory_order_release);
    partlyLoaded_.store(partly, std::memory_order_release);
}

void TextBuffer::notifyNameChanged()
{
    tellAll(viewsMutex_, views_, [](BufferObserver& view) { view.nameChanged(); });
}

// --- Lock ----------------------------------------------------------------------

int TextBuffer::writeRequest(bool withSlot)
{
    return lock_.writeRequest(withSlot);
}

void TextBuffer::writeRelease(bool withSlot)
{
    // Windows are told only when the lock's release returns true.
    if (lock_.writeRelease(withSlot))
        tellAll(windowListMutex_, windows_, [](BufferObserver& window) { window.writeFinished(); });
}

int TextBuffer::readRequest(Semaphore* extraHandle, int timeoutMs)
{
    return lock_.readRequest(extraHandle, timeoutMs);
}

bool TextBuffer::readRelease(int slot)
{
    return lock_.readRelease(slot);
}

// --- Text ----------------------------------------------------------------------

char TextBuffer::charAt(Position position)
{
    // A writer that holds a slot reads through it instead of requesting a read access.
    if (lock_.isWriter()) {
        if (const int slot = lock_.writerSlot(); slot >= 0)
            return charAt(slot, position);
    }
    ReadAccess access(*this);
    return charAt(access.slot(), position);
}

Position TextBuffer::countNewlines(int slot, Position from, Position to)
{
    return store_.countNewlines(lock_.slot(slot), from, to);
}

std::string_view TextBuffer::blockAt(int slot, Position position, Position& blockStart)
{
    // An out-of-range position returns an empty view and leaves blockStart unchanged. Otherwise
    // the slot moves onto the block holding the position, and the whole block is returned with its
    // starting offset.
    if (position < 0 || position >= size())
        return {};
    AccessSlot& at = lock_.slot(slot);
    store_.moveTo(at, position);
    blockStart = at.start;
    return {at.block->data(), static_cast<std::size_t>(at.block->length())};
}

std::string TextBuffer::copyText(int slot, Position position, Position length)
{
    std::string text;
    if (length > 0) {
        // Comparing with size - length keeps position + length from overflowing. With size 100,
        // position 90 and length 20, end is 100 and 10 bytes are copied.
        const Position end = position > size() - length ? size() : position + length;
        store_.copy(lock_.slot(slot), position, end, text);
    }
    return text;
}

bool TextBuffer::insertText(int slot, Position position, std::string_view bytes, EditOptions options)
{
    assert(lock_.isWriter() && lock_.holdsSlot(slot));
    const Position size = store_.size();
    if (position < 0 || position > size)
        return false;
    // Text that would push the size past the Position range is refused: with the size at the
    // maximum minus 5, six bytes are refused and five are accepted.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<Position>::max() - size))
        return false;
    if (bytes.empty())
        return true;

    setModified(true);
    if (options.recordUndo)
        undo_.push({UndoEntry::Kind::inserted, position, std::string(bytes)});
    // longLines_ is only raised here, never cleared by an insert.
    if (hasLongLine(bytes))
        longLines_.store(true, std::memory_order_relaxed);
    const Position newlines = store_.insert(lock_.slot(slot), position, bytes);
    editCount_.fetch_add(1, std::memory_order_release);
    edited(slot);
    notifyEdit(true, slot, position, static_cast<Position>(bytes.size()), newlines, options);
    return true;
}

void TextBuffer::prepareAppend(std::size_t bytes)
{
    assert(lock_.isWriter());
    store_.prepareAppend(bytes);
}

std::span<char> TextBuffer::appendRoom(int slot, std::size_t wanted)
{
    assert(lock_.isWriter() && lock_.holdsSlot(slot) && wanted > 0);
    // left is how many bytes the text can still grow by; it is zero when the size is at the
    // Position maximum.
    const auto left = static_cast<std::size_t>(std::numeric_limits<Position>::max() - store_.size());
    // A text at the limit still gets a byte of room: appendFromRoom refuses it.
    return store_.appendRoom(lock_.slot(slot), std::max<std::size_t>(1, std::min(wanted, left)));
}

bool TextBuffer::appendFromRoom(int slot, Position length, EditOptions options)
{
    assert(lock_.isWriter() && lock_.holdsSlot(slot));
    if (length > std::numeric_limits<Position>::max() - store_.size())
        return false;
    // A zero or negative length changes nothing and still reports success.
    if (length <= 0)
        return true;
    const Position position = store_.size();
    // The bytes are in place already, right behind the text.
    const std::span<char> room = store_.appendRoom(lock_.slot(slot), static_cast<std::size_t>(length));
    assert(room.size() == static_cast<std::size_t>(length));
    const std::string_view bytes(room.data(), static_cast<std::size_t>(length));

    setModified(true);
    if (options.recordUndo)
        undo_.push({UndoEntry::Kind::inserted, position, std::string(bytes)});
    // The undo copy and the long-line scan read the room before appended takes the bytes into the
    // text.
    if (hasLongLine(bytes))
        longLines_.store(true, std::memory_order_relaxed);
    const Position newlines = store_.appended(lock_.slot(slot), length);
    editCount_.fetch_add(1, std::memory_order_release);
    edited(slot);
    notifyEdit(true, slot, position, length, newlines, options);
    return true;
}

void TextBuffer::finishAppend()
{
    assert(lock_.isWriter());
    store_.finishAppend();
}

Position TextBuffer::removeText(int slot, Position position, Position length, EditOptions options)
{
    assert(lock_.isWriter() && lock_.holdsSlot(slot));
    const Position size = store_.size();
    // An out-of-range position or a non-positive length removes nothing and returns 0.
    if (position < 0 || position >= size || length <= 0)
        return 0;
    // A length running past the end is cut short: size 50, position 45 and length 10 remove 5
    // bytes and return 5.
    length = std::min(length, size - position);

    setModified(true);
    std::string removed;
    // The removed bytes are collected only when undo is recorded, and the undo entry is pushed
    // after the store has handed them over.
    const Position newlines =
        store_.remove(lock_.slot(slot), position, length, options.recordUndo ? &removed : nullptr);
    editCount_.fetch_add(1, std::memory_order_release);
    edited(slot);
    if (options.recordUndo)
        undo_.push({UndoEntry::Kind::deleted, position, std::move(removed)});
    notifyEdit(false, slot, position, length, newlines, options);
    return length;
}

bool TextBuffer::overwriteText(int slot, Position position, std::string_view bytes, EditOptions options)
{
    assert(lock_.isWriter() && lock_.holdsSlot(slot));
    // A byte count above the Position range is clamped, so the inequality test below refuses it.
    // Comparing with size - position keeps position + length from overflowing.
    const auto length = static_cast<Position>(std::min<std::size_t>(bytes.size(), std::numeric_limits<Position>::max()));
    if (position < 0 || static_cast<std::size_t>(length) != bytes.size() || length > store_.size() - position)
        return false;
    if (bytes.empty())
        return true;
    // Neither the new bytes nor the bytes they replace may contain CR or LF, so the line structure
    // never changes and observers get no newline count.
    const auto breaksLine = [](std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; };
    if (breaksLine(bytes))
        return false;
    // The old bytes are copied before they are overwritten; the undo entry holds them followed by
    // the new bytes.
    std::string text = copyText(slot, position, length);
    if (breaksLine(text))
        return false;

    setModified(true);
    // Bytes over a long line keep it as long as it was, so the flag stays.
    store_.overwrite(lock_.slot(slot), position, bytes, nullptr);
    editCount_.fetch_add(1, std::memory_order_release);
    if (options.recordUndo) {
        text.append(bytes);
        undo_.push({UndoEntry::Kind::overwritten, position, std::move(text)});
    }
    tellEdit(options, [&](BufferObserver& observer) { observer.overwritten(*this, slot, position, length); });
    return true;
}

void TextBuffer::edited(int slot)
{
    // Freed blocks and moved starts may have left other slots and the hint
    // behind; the writer's slot is right, so they all start from there.
    lock_.moveAllSlotsTo(lock_.slot(slot));
}

void TextBuffer::notifyEdit(bool inserted, int slot, Position position, Position length, Position newlines,
                            const EditOptions& options)
{
    tellEdit(options, [&](BufferObserver& observer) {
        if (inserted)
            observer.inserted(*this, slot, position, length, newlines);
        else
            observer.deleted(*this, slot, position, length, newlines);
    });
}

template <typename Tell>
void TextBuffer::tellEdit(const EditOptions& options, Tell tell)
{
    // Views are told first, then windows, each list under its own mutex.
    if (options.notifyViews)
        tellAll(viewsMutex_, views_, tell);
    if (options.notifyWindows)
        tellAll(windowListMutex_, windows_, tell);
}

std::optional<std::string_view> TextBuffer::firstBlockForWriting(BlockCursor& cursor) const
{
    // The block list is walked directly, with no lock taken here. The cursor holds the block to
    // return next, and nullopt follows the last block.
    cursor.next_ = store_.firstBlock();
    return nextBlockForWriting(cursor);
}

std::optional<std::string_view> TextBuffer::nextBlockForWriting(BlockCursor& cursor) const
{
    const TextBlock* block = cursor.next_;
    if (!block)
        return std::nullopt;
    cursor.next_ = block->next;
    return std::string_view(block->data(), static_cast<std::size_t>(block->length()));
}

bool TextBuffer::dumpBlocks(const std::string& name)
{
    std::string path = name;
    // A name not starting with '/' goes under the user configuration directory; an empty name
    // stays empty. The byte dump goes to the same path with '2' appended.
    if (!name.empty() && name.front() != '/')
        path = platform::userConfigDirectory() + name;
    // The read access is taken before the files open, so the text stays unchanged during the dump.
    ReadAccess access(*this);
    const File text(std::fopen(path.c_str(), "w"));
    const File bytes(std::fopen((path + "2").c_str(), "wb"));
    if (!text || !bytes)
        return false;
    store_.dump(text.get(), bytes.get());
    // Success needs both streams free of errors; the File handles close them on return.
    return !std::ferror(text.get()) && !std::ferror(bytes.get());
}

std::string TextBuffer::verifyIntegrity()
{
    ReadAccess access(*this);
    if (std::string problem = store_.verify(); !problem.empty())
        return problem;
    // A fresh slot starts at the hint.
    if (std::string problem = store_.verify(lock_.slot(access.slot())); !problem.empty())
        return "hint: " + problem;
    return {};
}

// --- Undo ----------------------------------------------------------------------

UndoResult TextBuffer::undo()
{
    return replay(Direction::back);
}

UndoResult TextBuffer::redo()
{
    return replay(Direction::forward);
}

UndoResult TextBuffer::replay(Direction direction)
{
    UndoResult result;
    {
        WriteAccess access(*this);
        const auto next = [&] { return direction == Direction::back ? undo_.stepBack() : undo_.stepForward(); };
        const UndoEntry* entry = next();
        // stepped is true when at least one entry was there, even if that was only an empty group.
        result.stepped = entry != nullptr;
        while (entry) {
            if (!entry->isMarker()) {
                result.cursor = apply(access.slot(), *entry, direction);
                break;
            }
            // A group: markers like the first one open a level, the others close
            // one. An empty group is skipped and the step goes on past it.
            const UndoEntry::Kind opening = entry->kind;
            // Stepping back meets a group's end marker first, so opening is groupEnd there; going
            // forward, it is groupStart. For example, going back over [start, insert, end]: end
            // opens depth 1, the insert is applied, and start closes the depth to 0.
            int depth = 1;
            bool applied = false;
            while (depth > 0 && (entry = next())) {
                if (entry->isMarker()) {
                    depth += entry->kind == opening ? 1 : -1;
                } else {
                    result.cursor = apply(access.slot(), *entry, direction);
                    applied = true;
                }
            }
            // A group that applied something ends the step, and so does a history that ran out
            // inside a group. Otherwise the group was empty and the next entry is taken.
            if (applied || !entry)
                break;
            entry = next();
        }
    }
    // endSequence runs after the write access's scope has closed, at the end of every undo or
    // redo.
    undo_.endSequence();
    return result;
}

std::optional<Position> TextBuffer::apply(int slot, const UndoEntry& entry, Direction direction)
{
    // Replayed edits tell views and windows but record nothing, so replaying never adds to the
    // history it walks.
    const EditOptions replaying{.notifyViews = true, .notifyWindows = true, .recordUndo = false};
    if (entry.kind == UndoEntry::Kind::overwritten) {
        overwriteText(slot, entry.position, direction == Direction::back ? entry.before() : entry.after(), replaying);
        // The cursor goes after the changed bytes; after a removal, it goes to the removal's
        // position.
        return entry.position + entry.length();
    }
    // putBack is true when undoing a deletion or redoing an insertion; the other two cases remove
    // the entry's text.
    const bool putBack = (direction == Direction::back) == (entry.kind == UndoEntry::Kind::deleted);
    if (putBack) {
        insertText(slot, entry.position, entry.text, replaying);
        return entry.position + entry.length();
    }
    removeText(slot, entry.position, entry.length(), replaying);
    return entry.position;
}

void TextBuffer::startUndoBlock()
{
    pushMarker(UndoEntry::Kind::groupStart);
}

void TextBuffer::endUndoBlock()
{
    pushMarker(UndoEntry::Kind::groupEnd);
}

void TextBuffer::pushMarker(UndoEntry::Kind kind)
{
    WriteAccess access(*this, false);
    // A marker carries no position and no text; only its kind matters to replay.
    undo_.push({kind, 0, {}});
}

void TextBuffer::clearUndoHistory()
{
    WriteAccess access(*this, false);
    undo_.clear();
}

// --- Observers -------------------------------------------------------------------

void TextBuffer::addViewObserver(BufferObserver* observer)
{
    MutexLock lock(viewsMutex_);
    views_.append(observer);
}

void TextBuffer::removeViewObserver(BufferObserver* observer)
{
    MutexLock lock(viewsMutex_);
    views_.remove(observer);
}

void TextBuffer::addWindowObserver(BufferObserver* observer)
{
    MutexLock lock(windowListMutex_);
    windows_.append(observer);
}

void TextBuffer::removeWindowObserver(BufferObserver* observer)
{
    MutexLock lock(windowListMutex_);
    windows_.remove(observer);
}

void TextBuffer::addLoadObserver(LoadObserver* observer)
{
    // Load observers share viewsMutex_ with the views, while windows have their own mutex.
    MutexLock lock(viewsMutex_);
    loadObservers_.append(observer);
}

void TextBuffer::removeLoadObserver(LoadObserver* observer)
{
    MutexLock lock(viewsMutex_);
    loadObservers_.remove(observer);
}

}  // namespace zav
