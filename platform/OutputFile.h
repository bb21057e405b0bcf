#pragma once

#include <string_view>

namespace zav::platform {

// A file being written that only counts once it is committed: bytes are appended
// with write, and commit makes them the file's contents (or reports that it
// could not). Destroying an uncommitted file leaves the old contents.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    // Appends bytes; false once anything failed.
    virtual bool write(std::string_view bytes) = 0;
    // Makes the bytes written the file's contents, synced to disk; false when
    // that failed, and then the old contents stay.
    virtual bool commit() = 0;
};

}  // namespace zav::platform
