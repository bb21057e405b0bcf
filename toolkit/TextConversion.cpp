#include "toolkit/TextConversion.h"

#include "platform/Cp1252.h"

#include <QList>

namespace zav {

QString toQString(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char byte : bytes)
        text.append(QChar(static_cast<char16_t>(platform::cp1252ToUnicode(static_cast<unsigned char>(byte)))));
    return text;
}

std::string fromQString(const QString& text, int* replaced)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    int unmappable = 0;
    for (const char32_t codePoint : text.toUcs4()) {
        if (const auto byte = platform::unicodeToCp1252(codePoint)) {
            bytes.push_back(static_cast<char>(*byte));
        } else {
            bytes.push_back('?');
            ++unmappable;
        }
    }
    if (replaced)
        *replaced = unmappable;
    return bytes;
}

QString toLabel(std::string_view bytes)
{
    QString text = toQString(bytes);
    const qsizetype tilde = text.indexOf(u'~');
    if (tilde >= 0)
        text[tilde] = u'&';
    return text;
}

}  // namespace zav
