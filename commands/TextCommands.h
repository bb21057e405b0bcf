#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace zav {

// The text work behind the language's value and text commands. Texts are bytes in
// the editor's code page (Windows-1252).

// The first count characters (all of them when the text is shorter; none for a
// negative count).
std::string leftString(std::string_view text, std::int32_t count);
// The last count characters, likewise.
std::string rightString(std::string_view text, std::int32_t count);
// Up to count characters from start (0-based); none for a negative count or a
// start outside the text.
std::string midString(std::string_view text, std::int32_t start, std::int32_t count);

// A character's lower- or upper-case form in Windows-1252 (accented letters
// included); other characters stay as they are.
unsigned char toLowerCharacter(unsigned char character);
unsigned char toUpperCharacter(unsigned char character);
std::string toLowerText(std::string_view text);
std::string toUpperText(std::string_view text);

// The local time formatted by strftime's rules, cut to at most 49 characters.
inline constexpr std::size_t kMaximumTimeLength = 49;
std::string formatTime(std::string_view format, std::time_t time);

// Whether anything in the file system matches name ('*' and '?' allowed in its
// last component).
bool fileExists(std::string_view name);

}  // namespace zav
