/*
 * Appends every field to one growing string. A section starts with a zero placeholder length that
 * endSection later overwrites in place through storeInt32. openSection_ remembers the section last
 * begun, so the container can close it unless its writer already did.
 */
#include "state/StateWriter.h"

#include "state/StateReader.h"

#include <cstdint>

namespace zav {

void StateWriter::storeInt32(std::size_t position, int value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i)
        bytes_[position + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

void StateWriter::writeInt32(int value)
{
    bytes_.append(4, '\0');
    storeInt32(bytes_.size() - 4, value);
}

void StateWriter::writeString(std::string_view text)
{
    writeInt32(static_cast<int>(text.size()));
    bytes_.append(text);
    bytes_.push_back('\0');
}

void StateWriter::writeBytes(std::string_view bytes)
{
    bytes_.append(bytes);
}

void StateWriter::writeFixedText(std::string_view text, std::size_t size)
{
    if (size == 0)
        return;
    // Cut to size - 1 so that at least one zero byte follows: "GLOBALS002" fills 10 bytes of the
    // 100-byte field and 90 zeros.
    text = text.substr(0, size - 1);
    bytes_.append(text);
    bytes_.append(size - text.size(), '\0');
}

std::size_t StateWriter::beginSection(std::string_view name)
{
    writeFixedText(name, StateReader::kSectionNameSize);
    const std::size_t lengthPosition = bytes_.size();
    writeInt32(0);
    openSection_ = lengthPosition;
    return lengthPosition;
}

void StateWriter::endSection(std::size_t lengthPosition)
{
    // A position without room for the four-byte field is ignored.
    if (lengthPosition + 4 > bytes_.size())
        return;
    // The distance includes the length field itself, as findSection expects: an empty record
    // stores 4.
    storeInt32(lengthPosition, static_cast<int>(bytes_.size() - lengthPosition));
    if (openSection_ == lengthPosition)
        openSection_.reset();
}

void StateWriter::endOpenSection()
{
    if (openSection_)
        endSection(*openSection_);
}

}  // namespace zav
