/*
 * Reads a file's last-write time with stat and splits it into UTC calendar fields down to
 * milliseconds.
 */
#include "buffer/FileTime.h"

#include <ctime>

#include <sys/stat.h>

namespace zav {

std::optional<FileTime> readFileTime(const std::string& path)
{
    struct stat info {};
    const bool known = ::stat(path.c_str(), &info) == 0;
    std::tm utc{};
    if (!known || !::gmtime_r(&info.st_mtim.tv_sec, &utc))
        return std::nullopt;
    // tm counts years from 1900 and months from 0.
    return FileTime{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                    static_cast<int>(info.st_mtim.tv_nsec / 1000000)};
}

}  // namespace zav
