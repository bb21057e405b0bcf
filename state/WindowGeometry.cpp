/*
 * Keeps a list of named window frames behind one mutex and moves it to and from a file as a
 * length-prefixed binary record per window. load reads the file with a size cap, and read parses
 * into a local vector that replaces the list in one step under the lock. store updates or appends
 * an entry. query copies an entry under the lock, then fits the copy to the screen outside it.
 * windowGeometry() hands out a single function-local instance.
 */
#include "state/WindowGeometry.h"

#include "base/UserInterface.h"
#include "platform/FileContents.h"
#include "state/StateReader.h"
#include "state/StateWriter.h"

#include <algorithm>

namespace zav {

namespace {

// Moves one axis of a window onto a screen extent, in 64 bits so that saved
// values near the int limits cannot overflow.
void fit(int& position, int& size, int screen)
{
    // Nothing changes when the far edge is on screen, so a negative position is kept. Example:
    // screen 1080, position 900, size 300 gives 1200 > 1080, so the window moves.
    if (static_cast<long long>(position) + size <= screen)
        return;
    const long long moved = static_cast<long long>(screen) - size;
    // Continuing the example, moved is 780 and becomes the position. With size 1200, moved is
    // -120, so the window is pinned at 0 and shrunk to 1080.
    if (moved < 0) {
        position = 0;
        size = screen;
    } else {
        position = static_cast<int>(moved);
    }
}

}  // namespace

bool WindowGeometry::load(const std::string& path)
{
    const auto bytes = platform::readFileContents(path, kMaximumFileSize);
    if (!bytes) {
        // Clearing here means a failed load leaves the list empty instead of keeping earlier
        // entries.
        clear();
        return false;
    }
    read(*bytes);
    return true;
}

void WindowGeometry::read(std::string_view bytes)
{
    std::vector<WinProperty> entries;
    StateReader in(bytes);
    // The count only bounds the loop: a damaged one ends it at the first entry
    // that cannot be read.
    int count = 0;
    in.readInt32(count);
    for (int i = 0; i < count; ++i) {
        WinProperty entry;
        int nameLength = 0;
        std::string name;
        // The conditions short-circuit in order, so a failed read stops before any later field is
        // read. Requiring a length of at least 1 comes before name.back() is used.
        if (!in.readInt32(nameLength) || nameLength < 1 || !in.readBytes(static_cast<std::size_t>(nameLength), name) ||
            name.back() != '\0' || !in.readInt32(entry.x) || !in.readInt32(entry.y) || !in.readInt32(entry.width) ||
            !in.readInt32(entry.height))
            break;
        // The name is cut at its first zero byte, so an embedded zero shortens it. Example: length
        // 5 with "Main" and a zero byte gives "Main".
        entry.name = name.substr(0, name.find('\0'));
        entries.push_back(std::move(entry));
    }
    // The lock is held only for the swap, not while parsing.
    std::lock_guard lock(mutex_);
    entries_ = std::move(entries);
}

std::string WindowGeometry::write() const
{
    StateWriter out;
    std::lock_guard lock(mutex_);
    out.writeInt32(static_cast<int>(entries_.size()));
    for (const WinProperty& entry : entries_) {
        // The length counts the trailing zero byte, which matches read's check. "Find" is written
        // as 5, then four bytes, then a zero byte.
        out.writeInt32(static_cast<int>(entry.name.size() + 1));
        out.writeBytes(entry.name);
        // The explicit length of 1 is needed because a view built from "\0" alone would be empty.
        out.writeBytes(std::string_view("\0", 1));
        out.writeInt32(entry.x);
        out.writeInt32(entry.y);
        out.writeInt32(entry.width);
        out.writeInt32(entry.height);
    }
    return out.bytes();
}

bool WindowGeometry::save(const std::string& path) const
{
    // write() takes and releases the lock, so the file is written without holding it.
    return platform::writeFileAtomically(path, write());
}

void WindowGeometry::store(std::string_view name, int x, int y, int width, int height)
{
    std::lock_guard lock(mutex_);
    // Names are matched exactly by linear search. An update keeps the entry at its first-stored
    // place in the order.
    const auto existing = std::find_if(entries_.begin(), entries_.end(),
                                       [&](const WinProperty& entry) { return entry.name == name; });
    if (existing != entries_.end())
        *existing = {std::string(name), x, y, width, height};
    else
        entries_.push_back({std::string(name), x, y, width, height});
}

bool WindowGeometry::query(std::string_view name, int& x, int& y, int& width, int& height) const
{
    WinProperty found;
    {
        std::lock_guard lock(mutex_);
        const auto existing = std::find_if(entries_.begin(), entries_.end(),
                                           [&](const WinProperty& entry) { return entry.name == name; });
        if (existing == entries_.end())
            return false;
        found = *existing;
    }
    // The screen is asked for after the lock is released.
    const ScreenSize screen = userInterface().screenSize();
    fit(found.y, found.height, screen.height);
    fit(found.x, found.width, screen.width);
    x = found.x;
    y = found.y;
    width = found.width;
    height = found.height;
    return true;
}

void WindowGeometry::clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
}

std::vector<WinProperty> WindowGeometry::entries() const
{
    std::lock_guard lock(mutex_);
    return entries_;
}

WindowGeometry& windowGeometry()
{
    // A function-local static is constructed once, on the first call, and that initialisation is
    // thread-safe in C++11 and later.
    static WindowGeometry instance;
    return instance;
}

}  // namespace zav
