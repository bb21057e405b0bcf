#pragma once

#include "platform/FileDescriptor.h"
#include "platform/OutputFile.h"

#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>

namespace zav::platform {

// The permission bits a file written by AtomicFile gets.
struct FilePermissions {
    // An existing target keeps its bits and, where the system allows, its owner
    // and group, and must be writable (as it must be to be opened for writing
    // in place).
    bool keepExisting = true;
    // The bits otherwise: those of a new target (less the umask) when
    // keepExisting is set, else exactly these.
    mode_t mode = 0666;
};

// What a symbolic link at the target's name means to an AtomicFile.
enum class LinkPolicy {
    follow,   // the name stands for the file the link leads to: that file is replaced
    replace,  // the name is the editor's own choice: the link itself is replaced by a file
};

// Writes a file so that it is replaced whole or not at all: the bytes go to a
// new file next to the target, which is flushed to disk and then renamed over
// the target. A crash, a full disk or a write error on the way leaves the old
// file as it was (and at most a hidden temporary file beside it).
//
// A target that is a symbolic link is followed (the file it points to is
// replaced and the link stays) unless the policy says replace: then the link
// goes and nothing it pointed to is touched. Only regular files (and, replacing,
// links) are replaced.
//
//     AtomicFile file(name);
//     if (!file.open()) ...cannot create...
//     file.write(...); ...
//     if (!file.commit()) ...cannot write...
//
// Destroying an uncommitted AtomicFile removes the temporary file.
class AtomicFile : public OutputFile {
public:
    explicit AtomicFile(std::string target, FilePermissions permissions = {}, LinkPolicy links = LinkPolicy::follow);
    ~AtomicFile() override;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Resolves the target and creates the temporary file; false when the target
    // cannot be replaced (not a regular file, not writable, links in a loop) or
    // no temporary file can be made beside it.
    bool open();
    // Appends bytes (buffered); false once anything failed.
    bool write(std::string_view bytes) override;
    // Flushes, syncs, sets the permissions and renames over the target; false
    // when any of it failed. The temporary file is gone afterwards either way.
    bool commit() override;

    // The file that is replaced (the target with its links followed).
    const std::string& resolvedTarget() const { return resolved_; }

private:
    bool flush();
    void discard();

    const std::string target_;
    const FilePermissions permissions_;
    const LinkPolicy links_;
    std::string resolved_;
    std::string temporary_;
    FileDescriptor file_;
    bool targetExists_ = false;
    struct stat targetInfo_ {};
    bool failed_ = false;
    std::string pending_;
};

}  // namespace zav::platform
