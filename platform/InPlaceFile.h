#pragma once

#include "platform/FileDescriptor.h"
#include "platform/OutputFile.h"

#include <string>
#include <string_view>

#include <sys/types.h>

namespace zav::platform {

// True when replacing the existing regular file by a new one (as AtomicFile
// does) would lose what makes it this file: it has further hard links, its
// directory may not be written, its owner or group could not be given to a new
// file, or it carries access lists or other extended attributes. False for a
// file that does not exist.
bool replacingLosesTheFile(const std::string& file);

// Rewrites an existing file in place, so that it stays the same file: its other
// hard links see the new text, and its owner, group, access lists and extended
// attributes stay as they are.
//
// Nothing is overwritten before the old bytes are safe: open() copies them to a
// hidden file beside the file (or in the fallback directory when the file's own
// cannot take it) and syncs the copy, unless the caller names a synced copy it
// keeps itself (a backup). A failed write, or an end without commit, puts the old
// bytes back; a crash while writing leaves them in the copy (copyName()). A copy
// made here is removed once the new text is on disk, or the old one back.
//
// Written bytes are buffered; commit writes the rest, cuts the file to the new
// length and syncs it.
class InPlaceFile : public OutputFile {
public:
    // file: an existing regular file, its links followed. keptCopy: the path of
    // a synced copy of its present bytes, or empty. fallbackDirectory: ends in
    // '/', or is empty for none.
    InPlaceFile(std::string file, std::string keptCopy, std::string fallbackDirectory);
    ~InPlaceFile() override;
    InPlaceFile(const InPlaceFile&) = delete;
    InPlaceFile& operator=(const InPlaceFile&) = delete;

    // Opens the file for reading and writing and makes the copy; false when
    // either fails (the file is untouched then).
    bool open();
    bool write(std::string_view bytes) override;
    bool commit() override;

    // Where the old bytes are kept while the file is rewritten.
    const std::string& copyName() const { return copy_; }

private:
    bool makeCopy();
    bool flush();
    // Puts the old bytes back from the copy; true when the file holds them again.
    bool restore();
    void finish();

    const std::string file_;
    std::string copy_;
    const bool ownCopy_;
    const std::string fallbackDirectory_;
    FileDescriptor target_;
    off_t offset_ = 0;
    bool touched_ = false;  // bytes of the file were overwritten
    bool failed_ = false;
    std::string pending_;
};

}  // namespace zav::platform
