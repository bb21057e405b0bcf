/*
 * Reads and writes whole files through POSIX descriptors, with FileDescriptor closing them on
 * every early return. Reading checks the size limit both against fstat and while the bytes arrive.
 * Writing goes through a temporary file that is synced, closed and renamed over the target, after
 * which the directory is synced.
 */
#include "state/FileContents.h"

#include "platform/Paths.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zav {

namespace {

// Closes a file descriptor when the scope ends.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }

    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }
    // Closes now, reporting whether the close succeeded (it may report a write error).
    bool close()
    {
        // The member is cleared before closing, so the destructor does not close the number again
        // even when this close fails.
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return ::close(descriptor) == 0;
    }

private:
    int descriptor_;
};

bool writeAll(int descriptor, std::string_view bytes)
{
    // write may take only part of the bytes; the loop goes on from where it stopped and repeats a
    // call interrupted by a signal.
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::optional<std::string> readFileContents(const std::string& path, std::size_t maximumSize)
{
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid())
        return std::nullopt;
    struct stat info {};
    // Only regular files are read, so a directory, pipe or device is refused before any read.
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
    std::string temporary = path + ".XXXXXX";
    // mkostemp replaces the six X's in place with a unique suffix, so temporary then holds the
    // real name; since it lies beside path, it can be renamed over it on the same file system.
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.valid())
        return false;
    const bool written = writeAll(file.get(), bytes) && ::fsync(file.get()) == 0;
    // close comes first so that it runs even after a failed write, and its result counts because
    // it may report a delayed write error.
    if (!file.close() || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable; the new contents are in place either way.
    std::string directory(platform::directoryPart(path));
    FileDescriptor parent(::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parent.valid())
        ::fsync(parent.get());
    return true;
}

}  // namespace zav
