#pragma once

#include <string>
#include <string_view>

namespace zav::platform {

// The absolute, lexically normalised form of a name ("." and ".." folded, repeated
// separators collapsed); symbolic links are not resolved. A name that cannot be
// made absolute (no current directory) comes back unchanged.
std::string fullPath(std::string_view name);

// The running program's file, and its directory with a trailing '/'.
std::string programFile();
std::string programDirectory();

// The directory part of a path up to and including its last '/', or "" without one.
std::string_view directoryPart(std::string_view path);
// The part after the last '/'.
std::string_view fileNamePart(std::string_view path);

// The path with its symbolic links followed to the file they lead to (which need
// not exist); empty when the links loop. Links inside the directory part are left
// to the system.
std::string followLinks(const std::string& path);

// The per-user directory "$XDG_CONFIG_HOME/Zav/" (default "~/.config/Zav/"), created
// with mode 0700 when missing. The empty string when it cannot be made.
std::string userConfigDirectory();

// Creates the directory and its missing parents with the given mode; true when it
// exists afterwards.
bool makeDirectories(const std::string& path, unsigned mode);

}  // namespace zav::platform
