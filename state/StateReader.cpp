/*
 * Every read goes through take, which checks the sticky failed flag and the bytes remaining before
 * advancing position_. findSection compares the name field by base name, then turns the stored
 * length into sectionEnd_, which skipSection jumps to.
 */
#include "state/StateReader.h"

namespace zav {

bool StateReader::fail()
{
    failed_ = true;
    return false;
}

bool StateReader::take(std::size_t count, std::string_view& bytes)
{
    // Once failed, even a read that would fit is refused, so later fields keep their defaults.
    if (failed_ || count > remaining())
        return fail();
    bytes = bytes_.substr(position_, count);
    position_ += count;
    return true;
}

bool StateReader::readInt32(int& value)
{
    std::string_view bytes;
    if (!take(4, bytes))
        return false;
    std::uint32_t bits = 0;
    // Least significant byte first: 01 00 00 00 gives 1, and FF FF FF FF gives -1 after the cast
    // to int32.
    for (std::size_t i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool StateReader::readString(std::string& text)
{
    int length = 0;
    if (!readInt32(length))
        return false;
    // The text needs length + 1 bytes, so length must be below remaining. With 5 bytes left,
    // length 4 passes and 5 fails. This also guarantees that the take below succeeds.
    if (length < 0 || static_cast<std::size_t>(length) >= remaining())
        return fail();
    std::string_view bytes;
    take(static_cast<std::size_t>(length) + 1, bytes);
    // A missing terminator means the record is not where its lengths say.
    if (bytes.back() != '\0')
        return fail();
    text.assign(bytes.substr(0, bytes.size() - 1));
    return true;
}

bool StateReader::readBytes(std::size_t count, std::string& bytes)
{
    std::string_view taken;
    if (!take(count, taken))
        return false;
    bytes.assign(taken);
    return true;
}

bool StateReader::readFixedText(std::size_t size, std::string& text)
{
    std::string_view field;
    if (!take(size, field))
        return false;
    // With no zero byte, find returns npos and the whole field is kept.
    text.assign(field.substr(0, field.find('\0')));
    return true;
}

bool StateReader::readCount(int& count, std::size_t minimumEntrySize)
{
    int stored = 0;
    if (!readInt32(stored))
        return false;
    // With 100 bytes left and entries of at least 8 bytes, at most 12 entries pass. A
    // minimumEntrySize of 0 rejects only negative counts.
    if (stored < 0 || (minimumEntrySize > 0 && static_cast<std::size_t>(stored) > remaining() / minimumEntrySize))
        return fail();
    count = stored;
    return true;
}

bool StateReader::findSection(std::string_view name)
{
    if (failed_ || remaining() < kSectionNameSize)
        return false;
    const std::size_t start = position_;
    std::string_view field = bytes_.substr(position_, kSectionNameSize);
    field = field.substr(0, field.find('\0'));
    // The last three characters are the version: "GLOBALS002" has the base "GLOBALS". A name
    // shorter than three characters has an empty base, which every field matches.
    const std::size_t baseLength = name.size() >= 3 ? name.size() - 3 : 0;
    if (field.size() < baseLength || field.substr(0, baseLength) != name.substr(0, baseLength))
        return false;

    position_ += kSectionNameSize;
    const std::size_t lengthPosition = position_;
    int length = 0;
    if (!readInt32(length)) {
        // The position goes back to the header, but the failed state that take set stays.
        position_ = start;
        return false;
    }
    // The length counts from the start of the length field to the end of the record.
    if (length < 4 || static_cast<std::size_t>(length) > bytes_.size() - lengthPosition)
        sectionEnd_ = bytes_.size() + 1;  // unknown: skipping it fails
    else
        sectionEnd_ = lengthPosition + static_cast<std::size_t>(length);
    if (field == name)
        return true;
    // Same base, other version. If the stored length was unusable, this skip puts the reader in
    // the failed state.
    skipSection();
    return false;
}

bool StateReader::skipSection()
{
    // An end behind the position or past the data fails, rather than moving backward or out of
    // bounds.
    if (failed_ || sectionEnd_ < position_ || sectionEnd_ > bytes_.size())
        return fail();
    position_ = sectionEnd_;
    return true;
}

}  // namespace zav
