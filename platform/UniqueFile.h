#pragma once

#include "platform/FileDescriptor.h"

#include <string>
#include <string_view>

#include <sys/types.h>

namespace zav::platform {

// Creates a new file under a hidden name nobody else holds: the directory (empty
// for the working directory, else ending in '/'), then "." and the stem (cut to a
// sane length), ".zav" and six random characters. The name is never a link and
// never an existing file. Returns the open descriptor (invalid when no file could
// be made) and puts the path into name.
FileDescriptor createUniqueFile(std::string_view directory, std::string_view stem, mode_t mode, std::string& name);

}  // namespace zav::platform
