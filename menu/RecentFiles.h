#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

class StateFile;
class StateReader;
class StateWriter;

// The files opened lately, newest first, each once (names compared exactly), kept
// from one run to the next in the state file's "MAINMENU001" section: the count,
// then per file its length with the terminating zero byte and those bytes, newest
// first, as 32-bit little-endian integers.
// Threads: files are recorded on the window thread, scripts read on theirs.
class RecentFiles {
public:
    // Puts name at the front, dropping an equal older entry. Scratch buffers (names
    // beginning with '*') are not recorded.
    void record(std::string_view name);

    std::size_t count() const;
    // The file at pos (0 = newest), or nothing past the end.
    std::optional<std::string> at(std::size_t pos) const;

    // Appends the files of a section record in their stored order, stopping at
    // the first damaged entry.
    void read(StateReader& in);
    void write(StateWriter& out) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> names_;
};

RecentFiles& recentFiles();
// Makes the state file read and write the recent files; called at start-up before
// the state file is loaded.
void registerRecentFilesSection(StateFile& file, RecentFiles& files = recentFiles());

}  // namespace zav
