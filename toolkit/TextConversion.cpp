/*
 * Converts between the editor's Windows-1252 bytes and Qt strings one character at a time. It also
 * translates between the editor's '~' access-key marker and Qt's '&' marker. The label functions
 * and accessKeyOf build on the byte conversion.
 */
#include "toolkit/TextConversion.h"

#include "platform/Cp1252.h"

#include <QList>

namespace zav {

QString toQString(std::string_view bytes)
{
    QString text;
    // Each byte becomes exactly one UTF-16 unit, so the final size is known in advance.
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
    // toUcs4 joins surrogate pairs, so a character outside the basic plane gives one '?', not two.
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
    const QString text = toQString(bytes);
    QString label;
    label.reserve(text.size() + 1);
    bool marked = false;
    for (const QChar c : text) {
        if (c == u'&') {
            // "Save ~as & close" becomes "Save &as && close"; any '~' after the first stays as it
            // is.
            label.append(QStringLiteral("&&"));
        } else if (c == u'~' && !marked) {
            label.append(u'&');
            marked = true;
        } else {
            label.append(c);
        }
    }
    return label;
}

QString toPlainLabel(std::string_view bytes)
{
    QString label = toQString(bytes);
    label.replace(u'&', QStringLiteral("&&"));
    return label;
}

std::string fromLabel(const QString& label)
{
    QString text;
    text.reserve(label.size());
    for (qsizetype i = 0; i < label.size(); ++i) {
        if (label[i] != u'&') {
            text.append(label[i]);
        } else if (i + 1 < label.size() && label[i + 1] == u'&') {
            text.append(u'&');
            ++i;
        } else {
            text.append(u'~');
        }
    }
    return fromQString(text);
}

std::optional<char> accessKeyOf(std::string_view text)
{
    const std::size_t tilde = text.find('~');
    // A '~' as the last byte has no key after it.
    if (tilde == std::string_view::npos || tilde + 1 >= text.size())
        return std::nullopt;
    const QString key = toQString(text.substr(tilde + 1, 1)).toUpper();
    const std::string upper = fromQString(key);
    // "~file" gives 'F'. When the upper case is not one byte, because it grew to several
    // characters, the original byte is returned; an upper case that Windows-1252 cannot hold comes
    // back as '?'.
    return upper.size() == 1 ? std::optional<char>(upper[0]) : std::optional<char>(text[tilde + 1]);
}

}  // namespace zav
