#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace zav {

// Text inside the editor is bytes in Windows-1252; Qt speaks Unicode. These convert
// at the boundary: every byte has a code point, so bytes survive the trip to Qt and
// back; a character that Windows-1252 cannot hold comes back as '?', counted in
// *replaced when asked.
QString toQString(std::string_view bytes);
std::string fromQString(const QString& text, int* replaced = nullptr);

// A label text for Qt: the first '~' becomes the access-key marker '&'.
QString toLabel(std::string_view bytes);

}  // namespace zav
