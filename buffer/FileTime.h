#pragma once

#include <optional>
#include <string>

namespace zav {

// A file's last-write time as the buffer keeps it: the calendar fields in UTC.
// Comparing two of them tells whether a file changed on disk since it was
// loaded or saved.
struct FileTime {
    int year = 0;
    int month = 0;  // 1 ... 12
    int day = 0;    // 1 ... 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(const FileTime&) const = default;
};

// The last-write time of the file, or nothing when it cannot be opened.
std::optional<FileTime> readFileTime(const std::string& path);

}  // namespace zav
