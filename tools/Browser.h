#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zav {

// The desktop's opener with the address as its one argument, whatever the address
// holds (spaces, quotes, a scheme or none): xdg-open hands web addresses to the
// user's browser and local files to their application.
std::vector<std::string> browseArguments(std::string_view address);

// Opens the address with the desktop's opener and returns at once; the opener is
// waited for by a thread of its own. 0, or the errno value when it could not be
// started.
int browse(std::string_view address);

}  // namespace zav
