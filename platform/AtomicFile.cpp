#include "platform/AtomicFile.h"

#include "platform/Paths.h"
#include "platform/UniqueFile.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace zav::platform {

namespace {

constexpr std::size_t kWriteBuffer = 256 * 1024;

bool writeAll(int file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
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

AtomicFile::AtomicFile(std::string target, FilePermissions permissions, LinkPolicy links)
    : target_(std::move(target)), permissions_(permissions), links_(links)
{
}

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::open()
{
    resolved_ = links_ == LinkPolicy::follow ? followLinks(target_) : target_;
    if (resolved_.empty())
        return false;
    const int found = links_ == LinkPolicy::follow ? ::stat(resolved_.c_str(), &targetInfo_)
                                                   : ::lstat(resolved_.c_str(), &targetInfo_);
    if (found == 0 && S_ISLNK(targetInfo_.st_mode)) {
        // Replaced as if nothing were there.
    } else if (found == 0) {
        targetExists_ = true;
        if (!S_ISREG(targetInfo_.st_mode))
            return false;
        // Renaming needs only the directory's permission; a file the user may
        // not write must stay as it is all the same.
        if (permissions_.keepExisting && ::faccessat(AT_FDCWD, resolved_.c_str(), W_OK, AT_EACCESS) != 0)
            return false;
    } else if (errno != ENOENT) {
        return false;
    }

    // A new file is created with its final bits so that the umask and default
    // access lists apply; any other starts private until commit sets its bits.
    const mode_t createMode = permissions_.keepExisting && !targetExists_ ? permissions_.mode : 0600;
    file_ = createUniqueFile(directoryPart(resolved_), fileNamePart(resolved_), createMode, temporary_);
    if (!file_.valid()) {
        temporary_.clear();
        return false;
    }
    pending_.reserve(kWriteBuffer);
    return true;
}

bool AtomicFile::write(std::string_view bytes)
{
    if (failed_ || !file_.valid())
        return false;
    if (pending_.size() + bytes.size() > kWriteBuffer) {
        if (!flush())
            return false;
        if (bytes.size() >= kWriteBuffer) {
            failed_ = !writeAll(file_.get(), bytes);
            return !failed_;
        }
    }
    pending_.append(bytes);
    return true;
}

bool AtomicFile::flush()
{
    if (!failed_ && !pending_.empty())
        failed_ = !writeAll(file_.get(), pending_);
    pending_.clear();
    return !failed_;
}

bool AtomicFile::commit()
{
    if (!file_.valid() || !flush()) {
        discard();
        return false;
    }
    if (permissions_.keepExisting && targetExists_) {
        // The owner first, since changing it may clear the set-user-id bits.
        // Only the superuser (or a member of the group) may give a file away;
        // when neither works the file belongs to the user who saved it.
        if (targetInfo_.st_uid != ::geteuid() || targetInfo_.st_gid != ::getegid()) {
            [[maybe_unused]] const bool ownerKept =
                ::fchown(file_.get(), targetInfo_.st_uid, targetInfo_.st_gid) == 0 ||
                ::fchown(file_.get(), static_cast<uid_t>(-1), targetInfo_.st_gid) == 0;
        }
        ::fchmod(file_.get(), targetInfo_.st_mode & 07777);
    } else if (!permissions_.keepExisting) {
        ::fchmod(file_.get(), permissions_.mode & 07777);
    }
    const bool synced = ::fsync(file_.get()) == 0;
    const bool closed = file_.close();
    if (!synced || !closed || ::rename(temporary_.c_str(), resolved_.c_str()) != 0) {
        discard();
        return false;
    }
    temporary_.clear();

    // The rename itself reaches the disk with the directory.
    const std::string directory(directoryPart(resolved_));
    const FileDescriptor folder(::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid())
        ::fsync(folder.get());
    return true;
}

void AtomicFile::discard()
{
    file_.close();
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    pending_.clear();
}

}  // namespace zav::platform
