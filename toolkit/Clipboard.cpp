/*
 * Moves editor bytes to and from the system clipboard. copy always sets plain text up to the first
 * zero byte, and adds a private entry framed by encodeBytesEntry only when the bytes hold a zero
 * byte. paste prefers that entry, decoded and bounds-checked by decodeBytesEntry, and otherwise
 * falls back to the plain text cut at its first zero byte.
 */
#include "toolkit/Clipboard.h"

#include "toolkit/TextConversion.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdint>
#include <memory>

namespace zav::Clipboard {

namespace {

constexpr std::string_view kMagic = "ZAV";
// Seven bytes: the three magic characters, then the four length bytes.
constexpr std::size_t kHeaderSize = kMagic.size() + 4;

}  // namespace

std::string encodeBytesEntry(std::string_view bytes)
{
    std::string entry(kMagic);
    const auto length = static_cast<std::uint32_t>(bytes.size());
    // Least significant byte first; a length of 258 gives the bytes 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        entry.push_back(static_cast<char>((length >> shift) & 0xFF));
    entry.append(bytes);
    return entry;
}

std::optional<std::string> decodeBytesEntry(std::string_view entry)
{
    if (entry.size() < kHeaderSize || entry.substr(0, kMagic.size()) != kMagic)
        return std::nullopt;
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= static_cast<std::uint32_t>(static_cast<unsigned char>(entry[kMagic.size() + i])) << (8 * i);
    // Another program may have put anything there: never read past the entry.
    if (length > entry.size() - kHeaderSize)
        return std::nullopt;
    // Any bytes after the stated length are ignored.
    return std::string(entry.substr(kHeaderSize, length));
}

void copy(std::string_view bytes)
{
    auto data = std::make_unique<QMimeData>();
    // With no zero byte, find gives npos and substr keeps all the bytes.
    const std::size_t zero = bytes.find('\0');
    data->setText(toQString(bytes.substr(0, zero)));
    if (zero != std::string_view::npos) {
        const std::string entry = encodeBytesEntry(bytes);
        data->setData(QString::fromLatin1(kBytesMimeType), QByteArray(entry.data(), static_cast<qsizetype>(entry.size())));
    }
    // The clipboard takes ownership of the mime data, hence the release.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

std::optional<Pasted> paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return std::nullopt;
    const QString type = QString::fromLatin1(kBytesMimeType);
    if (data->hasFormat(type)) {
        const QByteArray entry = data->data(type);
        if (auto bytes = decodeBytesEntry(std::string_view(entry.constData(), static_cast<std::size_t>(entry.size()))))
            return Pasted{std::move(*bytes), 0};
    }
    if (!data->hasText())
        return std::nullopt;
    Pasted pasted;
    // fromQString counts the characters it had to replace into pasted.replaced.
    pasted.bytes = fromQString(data->text(), &pasted.replaced);
    // Plain text ends at its first zero byte, as it does for other programs.
    if (const std::size_t zero = pasted.bytes.find('\0'); zero != std::string::npos)
        pasted.bytes.resize(zero);
    return pasted;
}

}  // namespace zav::Clipboard
