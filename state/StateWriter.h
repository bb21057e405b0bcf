#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zav {

// Builds the bytes of the editor's binary files (zav.prp, win.prp) in memory, in
// the layout StateReader reads: 32-bit little-endian integers, texts with their
// length, and sections made of a 100-byte name field, a length and a record.
class StateWriter {
public:
    void writeInt32(int value);
    // The text's length n (int32), its n bytes and a zero byte.
    void writeString(std::string_view text);
    void writeBytes(std::string_view bytes);
    // A field of exactly `size` bytes: the text (cut to size - 1 bytes) padded with
    // zero bytes.
    void writeFixedText(std::string_view text, std::size_t size);

    // Writes the section's name field and a zero length, and returns the position
    // of the length field. The section stays open until endSection.
    std::size_t beginSection(std::string_view name);
    // Stores at lengthPosition the distance from there to the current end.
    void endSection(std::size_t lengthPosition);
    // Ends the open section here, if one is open. A record may go on after this:
    // its remaining bytes then lie outside the section's stored length (a layout
    // that some sections have, and that readers follow field by field).
    void endOpenSection();

    const std::string& bytes() const { return bytes_; }

private:
    void storeInt32(std::size_t position, int value);

    std::string bytes_;
    std::optional<std::size_t> openSection_;
};

}  // namespace zav
