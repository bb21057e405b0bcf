#include "platform/FileContents.h"

#include "platform/AtomicFile.h"
#include "platform/FileDescriptor.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace zav::platform {

std::optional<std::string> readFileContents(const std::string& path, std::size_t maximumSize)
{
    // Not blocking: opening a fifo would wait for a writer.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.valid())
        return std::nullopt;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<unsigned long long>(info.st_size) > maximumSize)
        return std::nullopt;

    std::string contents;
    contents.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            return contents;
        // The file may have grown since fstat.
        if (contents.size() + static_cast<std::size_t>(got) > maximumSize)
            return std::nullopt;
        contents.append(chunk, static_cast<std::size_t>(got));
    }
}

bool writeFileAtomically(const std::string& path, std::string_view bytes)
{
    AtomicFile file(path, {.keepExisting = false, .mode = 0600});
    return file.open() && file.write(bytes) && file.commit();
}

}  // namespace zav::platform
