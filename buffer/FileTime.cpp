#include "buffer/FileTime.h"

#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zav {

std::optional<FileTime> readFileTime(const std::string& path)
{
    // Not blocking: opening a fifo would wait for a writer.
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file < 0)
        return std::nullopt;
    struct stat info {};
    const bool known = ::fstat(file, &info) == 0;
    ::close(file);
    std::tm utc{};
    if (!known || !::gmtime_r(&info.st_mtim.tv_sec, &utc))
        return std::nullopt;
    return FileTime{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                    static_cast<int>(info.st_mtim.tv_nsec / 1000000)};
}

}  // namespace zav
