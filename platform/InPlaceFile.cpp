/*
 * Overwrites an existing regular file through its own descriptor, so its inode, links, owner and
 * attributes stay, while a backup copy stands ready to fall back on. open makes that copy beside
 * the file or in the fallback directory, unless the caller supplied one. write buffers bytes and
 * pwrites them at a running offset, and commit flushes, truncates and syncs. If anything fails, or
 * the object is destroyed mid-write, restore copies the backup back over the file.
 * replacingLosesTheFile tells a caller when replacing the file by rename would lose something that
 * writing in place keeps.
 */
#include "platform/InPlaceFile.h"

#include "platform/Paths.h"
#include "platform/UniqueFile.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace zav::platform {

namespace {

constexpr std::size_t kWriteBuffer = 256 * 1024;

bool inGroup(gid_t group)
{
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    // Only the first got entries are filled, since the group list may have changed between the two
    // calls.
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

bool writeAllAt(int file, std::string_view bytes, off_t offset)
{
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(file, bytes.data(), bytes.size(), offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return true;
}

// Copies every byte of one open file over the start of another; the length
// copied, or -1 on failure.
off_t copyBytes(int from, int to)
{
    const auto piece = std::make_unique<char[]>(kWriteBuffer);
    off_t offset = 0;
    for (;;) {
        // pread at an explicit offset leaves both descriptors' file positions as they were; the
        // loop ends when pread returns 0.
        const ssize_t got = ::pread(from, piece.get(), kWriteBuffer, offset);
        if (got == 0)
            return offset;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (!writeAllAt(to, std::string_view(piece.get(), static_cast<std::size_t>(got)), offset))
            return -1;
        offset += got;
    }
}

void syncDirectoryOf(const std::string& path)
{
    const std::string directory(directoryPart(path));
    const FileDescriptor folder(::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid())
        ::fsync(folder.get());
}

}  // namespace

bool replacingLosesTheFile(const std::string& file)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // A second hard link would keep pointing at the old contents after a rename.
    if (info.st_nlink > 1)
        return true;
    const std::string directory(directoryPart(file));
    // Creating a file beside this one and renaming it needs write and search permission on the
    // directory.
    if (::faccessat(AT_FDCWD, directory.empty() ? "." : directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return true;
    // Only the superuser may give a new file away; a group of one's own will do.
    if (::geteuid() != 0 && (info.st_uid != ::geteuid() || !inGroup(info.st_gid)))
        return true;
    // Access lists are extended attributes too.
    return ::listxattr(file.c_str(), nullptr, 0) > 0;
}

// An empty keptCopy makes the object create, and later delete, its own copy; a copy the caller
// gives is used as it is and never deleted here.
InPlaceFile::InPlaceFile(std::string file, std::string keptCopy, std::string fallbackDirectory)
    : file_(std::move(file)),
      copy_(std::move(keptCopy)),
      ownCopy_(copy_.empty()),
      fallbackDirectory_(std::move(fallbackDirectory))
{
}

InPlaceFile::~InPlaceFile()
{
    // An object destroyed after writing but before a successful commit puts the old contents back;
    // if restore fails, touched_ stays set and finish keeps the copy.
    if (target_.valid() && touched_)
        restore();
    finish();
}

bool InPlaceFile::open()
{
    // The file is opened for writing without O_CREAT, and O_NONBLOCK keeps a fifo at the name from
    // stalling the open; S_ISREG then rejects it.
    target_.reset(::open(file_.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat info {};
    // The copy is made before any byte is written, so a failure here leaves the file untouched.
    if (!target_.valid() || ::fstat(target_.get(), &info) != 0 || !S_ISREG(info.st_mode) || !makeCopy()) {
        finish();
        return false;
    }
    pending_.reserve(kWriteBuffer);
    return true;
}

bool InPlaceFile::makeCopy()
{
    if (!ownCopy_)
        return true;
    FileDescriptor copy = createUniqueFile(directoryPart(file_), fileNamePart(file_), 0600, copy_);
    // When no copy can be made beside the file, the fallback directory is tried; the chosen name
    // ends up in copy_.
    if (!copy.valid() && !fallbackDirectory_.empty())
        copy = createUniqueFile(fallbackDirectory_, fileNamePart(file_), 0600, copy_);
    if (!copy.valid()) {
        copy_.clear();
        return false;
    }
    // The copy must be complete and synced before it is trusted; otherwise it is removed and open
    // fails.
    if (copyBytes(target_.get(), copy.get()) < 0 || ::fsync(copy.get()) != 0 || !copy.close()) {
        ::unlink(copy_.c_str());
        copy_.clear();
        return false;
    }
    // The copy's name must reach the disk before the file is overwritten.
    syncDirectoryOf(copy_);
    return true;
}

bool InPlaceFile::write(std::string_view bytes)
{
    if (failed_ || !target_.valid())
        return false;
    if (pending_.size() + bytes.size() > kWriteBuffer && !flush())
        return false;
    // A large piece goes straight to the file only after the buffer is flushed, so the bytes land
    // in write order: 10 buffered bytes followed by a 300 KiB write put the 10 bytes at offset 0
    // and the rest at offset 10.
    if (bytes.size() >= kWriteBuffer) {
        // Set before writing, so even a partial write counts as damage that restore must undo.
        touched_ = true;
        failed_ = !writeAllAt(target_.get(), bytes, offset_);
        // offset_ advances even on failure; failed_ refuses every later write anyway.
        offset_ += static_cast<off_t>(bytes.size());
        return !failed_;
    }
    pending_.append(bytes);
    return true;
}

bool InPlaceFile::flush()
{
    if (!failed_ && !pending_.empty()) {
        touched_ = true;
        failed_ = !writeAllAt(target_.get(), pending_, offset_);
        offset_ += static_cast<off_t>(pending_.size());
    }
    pending_.clear();
    return !failed_;
}

bool InPlaceFile::commit()
{
    if (!target_.valid())
        return false;
    // Set before flushing, because the truncate can change the file even when nothing was
    // buffered, so any failure below leads to restore.
    touched_ = true;
    // ftruncate at offset_ cuts off the old tail when the new text is shorter: 100 old bytes
    // overwritten by 60 leave a 60-byte file.
    const bool written = flush() && ::ftruncate(target_.get(), offset_) == 0 && ::fsync(target_.get()) == 0;
    if (!written) {
        restore();
        finish();
        return false;
    }
    // Cleared once the new text is whole on disk, so finish deletes the own copy and the
    // destructor does not restore.
    touched_ = false;
    const bool closed = target_.close();
    finish();
    // A close error makes commit return false, though the new text stays in the file and finish
    // has already deleted the own copy.
    return closed;
}

bool InPlaceFile::restore()
{
    // O_NOFOLLOW refuses a symbolic link standing at the copy's name.
    const FileDescriptor copy(::open(copy_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    const off_t length = copy.valid() ? copyBytes(copy.get(), target_.get()) : -1;
    // Truncating to the copied length removes any new text that was written past the old end.
    const bool restored = length >= 0 && ::ftruncate(target_.get(), length) == 0 && ::fsync(target_.get()) == 0;
    // Only a complete restore clears touched_; otherwise finish keeps the copy on disk.
    if (restored)
        touched_ = false;
    return restored;
}

void InPlaceFile::finish()
{
    target_.close();
    pending_.clear();
    // A copy is only needed while the file may hold neither text whole.
    if (ownCopy_ && !copy_.empty() && !touched_) {
        ::unlink(copy_.c_str());
        // Cleared, so a second call to finish, as from the destructor after commit, does not
        // unlink the name again.
        copy_.clear();
    }
}

}  // namespace zav::platform
