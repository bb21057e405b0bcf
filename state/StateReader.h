#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zav {

// Reads the records of the editor's binary files (the state file zav.prp and the
// window-geometry file win.prp) from their bytes in memory. Integers are 32-bit
// little-endian; texts are stored with their length.
//
// Every read is checked against the end of the data and against the plausibility
// of stored lengths. A read that fails leaves its target unchanged and puts the
// reader in a failed state in which every later read fails too. An owner can
// therefore read its record field by field without checking each step: the fields
// read before any damage are kept, all later ones (in this and every following
// section) keep their defaults, and nothing is read out of bounds or allocated
// beyond the size of the data.
class StateReader {
public:
    // Size of the name field that begins every section.
    static constexpr std::size_t kSectionNameSize = 100;

    // The reader views the bytes; they must outlive it.
    explicit StateReader(std::string_view bytes) : bytes_(bytes) {}
    StateReader(std::string&&) = delete;

    bool failed() const { return failed_; }
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return bytes_.size() - position_; }

    bool readInt32(int& value);
    // A text stored as its length n (int32), its n bytes and a zero byte.
    bool readString(std::string& text);
    // Exactly count bytes.
    bool readBytes(std::size_t count, std::string& bytes);
    // A field of a fixed size holding a zero-terminated text; the text is what
    // precedes the first zero byte (the whole field when there is none).
    bool readFixedText(std::size_t size, std::string& text);
    // The count of a list whose entries take at least minimumEntrySize bytes each:
    // fails for a negative count or one whose entries cannot fit in the rest of
    // the data, so that a damaged count never drives a long loop.
    bool readCount(int& count, std::size_t minimumEntrySize);

    // Looks for the section `name` (a base name and a three-digit version) at the
    // current position:
    //  - a section of another base name (or no section at all): returns false and
    //    leaves the position where it was, so the next owner sees the same header;
    //  - the same base name with another version: skips that section's record by
    //    its stored length and returns false;
    //  - exactly `name`: returns true, positioned at the record.
    bool findSection(std::string_view name);
    // Skips the rest of the section that findSection last found, by its stored
    // length (for a section that nobody reads).
    bool skipSection();

private:
    bool take(std::size_t count, std::string_view& bytes);
    bool fail();

    std::string_view bytes_;
    std::size_t position_ = 0;
    std::size_t sectionEnd_ = 0;
    bool failed_ = false;
};

}  // namespace zav
