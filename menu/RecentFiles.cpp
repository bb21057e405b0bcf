/*
 * Keeps the recent-file list behind one mutex and moves it to and from a state-file section.
 * record puts a name in front, read appends stored names in their order and skips any already
 * listed, and write emits the count followed by each name with its length and terminator.
 * registerRecentFilesSection binds read and write to the main-menu section by reference, so the
 * list must outlive the state file's use of it.
 */
#include "menu/RecentFiles.h"

#include "state/StateFile.h"
#include "state/StateReader.h"
#include "state/StateWriter.h"

#include <algorithm>

namespace zav {

void RecentFiles::record(std::string_view name)
{
    if (name.starts_with('*'))
        return;
    const std::lock_guard lock(mutex_);
    // Erasing first keeps each name once: recording "b" on [a, b, c] gives [b, a, c].
    std::erase(names_, name);
    names_.insert(names_.begin(), std::string(name));
}

std::size_t RecentFiles::count() const
{
    const std::lock_guard lock(mutex_);
    return names_.size();
}

std::optional<std::string> RecentFiles::at(std::size_t pos) const
{
    const std::lock_guard lock(mutex_);
    if (pos >= names_.size())
        return std::nullopt;
    return names_[pos];
}

void RecentFiles::read(StateReader& in)
{
    constexpr std::size_t kSmallestEntry = 5;  // a length and the terminator
    int count = 0;
    if (!in.readCount(count, kSmallestEntry))
        return;
    const std::lock_guard lock(mutex_);
    for (int i = 0; i < count; ++i) {
        int length = 0;
        std::string bytes;
        if (!in.readInt32(length) || length < 1 || !in.readBytes(static_cast<std::size_t>(length), bytes))
            return;
        // The name ends at its terminator; a record without one keeps all its bytes.
        bytes.resize(std::min(bytes.find('\0'), bytes.size()));
        // A name already in the list stays where it is, so a repeated record, or a name recorded
        // earlier in this run, appears only once.
        if (!bytes.empty() && std::ranges::find(names_, bytes) == names_.end())
            names_.push_back(std::move(bytes));
    }
}

void RecentFiles::write(StateWriter& out) const
{
    const std::lock_guard lock(mutex_);
    out.writeInt32(static_cast<int>(names_.size()));
    for (const std::string& name : names_) {
        // The length counts the terminator: "ab" is stored as 3, then 'a', 'b' and a zero byte.
        out.writeInt32(static_cast<int>(name.size() + 1));
        out.writeBytes(name);
        out.writeBytes(std::string_view("\0", 1));
    }
}

RecentFiles& recentFiles()
{
    static RecentFiles files;
    return files;
}

void registerRecentFilesSection(StateFile& file, RecentFiles& files)
{
    file.setSection(
        StateSection::mainMenu, [&files](StateReader& in) { files.read(in); },
        [&files](StateWriter& out) { files.write(out); });
}

}  // namespace zav
