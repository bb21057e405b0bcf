#pragma once

#include <string>

namespace zav {

// Error codes of loading and saving; 0 is success. Each code from 1 to 7 has its
// text in the string table (strings 152 to 158).
namespace FileError {
inline constexpr int kNone = 0;
inline constexpr int kCannotOpen = 5;   // could not be opened for reading, or created for writing
inline constexpr int kCannotWrite = 6;  // writing, flushing or replacing the file failed
inline constexpr int kCannotRead = 7;   // a read failed, or the text did not fit into a buffer
inline constexpr int kCancelled = -1;   // the user chose not to save: nothing to report
}  // namespace FileError

// The text the user sees for an error code: string 151 + code for 1 ... 7,
// "Unknown error: %d" for any other.
std::string fileErrorText(int code);

}  // namespace zav
