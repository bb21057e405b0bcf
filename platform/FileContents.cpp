/*
 * Reads and writes whole files through raw descriptors. readFileContents takes only a regular file
 * up to a size bound. readSourceContents also accepts pipes and devices, waiting on them with poll
 * until one deadline. writeFileAtomically hands the bytes to a private AtomicFile. Each reader
 * opens without blocking, checks the file type with fstat on the open descriptor, and checks the
 * size bound again as bytes arrive.
 */
#include "platform/FileContents.h"

#include "platform/AtomicFile.h"
#include "platform/FileDescriptor.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>

namespace zav::platform {

std::optional<std::string> readFileContents(const std::string& path, std::size_t maximumSize)
{
    // Not blocking: opening a fifo would wait for a writer.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.valid())
        return std::nullopt;
    struct stat info {};
    // fstat on the descriptor examines the very file that was opened, and a fifo or device fails
    // S_ISREG here.
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<unsigned long long>(info.st_size) > maximumSize)
        return std::nullopt;

    std::string contents;
    // st_size only sizes the reserve; the loop reads until read returns 0.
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

SourceContents readSourceContents(const std::string& path, std::size_t maximumSize,
                                  std::chrono::milliseconds timeout)
{
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed before opening, so timeout bounds the whole read, not each single
    // wait.
    const Clock::time_point deadline = Clock::now() + timeout;
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat info {};
    if (!file.valid() || ::fstat(file.get(), &info) != 0 || S_ISDIR(info.st_mode))
        return {};
    const bool regular = S_ISREG(info.st_mode);
    // Only a regular file's size is known in advance; for other sources TooLarge shows up only
    // while reading.
    if (regular && static_cast<unsigned long long>(info.st_size) > maximumSize)
        return {ReadResult::TooLarge, {}};

    std::string contents;
    char chunk[65536];
    for (;;) {
        if (!regular) {
            // Waits for the writer, but never past the deadline.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return {ReadResult::TimedOut, {}};
            pollfd ready{file.get(), POLLIN, 0};
            const int events = ::poll(&ready, 1, static_cast<int>(left.count()));
            if (events == 0)
                return {ReadResult::TimedOut, {}};
            if (events < 0) {
                if (errno == EINTR)
                    continue;
                return {};
            }
        }
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got < 0) {
            // With O_NONBLOCK a non-regular source can report EAGAIN when no data is waiting; the
            // loop then goes back to poll and its deadline.
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return {};
        }
        if (got == 0)
            return {ReadResult::Read, std::move(contents)};
        if (contents.size() + static_cast<std::size_t>(got) > maximumSize)
            return {ReadResult::TooLarge, {}};
        contents.append(chunk, static_cast<std::size_t>(got));
    }
}

bool writeFileAtomically(const std::string& path, std::string_view bytes)
{
    // keepExisting = false gives exactly mode 0600, whatever bits the old file had.
    AtomicFile file(path, {.keepExisting = false, .mode = 0600});
    // The && chain stops at the first failure, so commit is skipped and the destructor removes the
    // temporary file.
    return file.open() && file.write(bytes) && file.commit();
}

}  // namespace zav::platform
