#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace zav {

// Text inside the editor is bytes in Windows-1252; Qt speaks Unicode. These convert
// at the boundary: every byte has a code point, so bytes survive the trip to Qt and
// back; a character that Windows-1252 cannot hold comes back as '?', counted in
// *replaced when asked.
QString toQString(std::string_view bytes);
std::string fromQString(const QString& text, int* replaced = nullptr);

// Control texts (buttons, labels, group boxes): in the editor the first '~' marks
// the access key and '&' is an ampersand like any other; Qt marks the access key
// with '&' and writes a literal one as "&&". toLabel and fromLabel translate both
// ways, so that a text read back is the text that was set.
QString toLabel(std::string_view bytes);
// A control text without an access key: only the ampersands are doubled.
QString toPlainLabel(std::string_view bytes);
std::string fromLabel(const QString& label);

// The access key of a control text: the character after its first '~', upper
// case; nothing when the text has none.
std::optional<char> accessKeyOf(std::string_view text);

}  // namespace zav
