#pragma once

#include <functional>
#include <string>

namespace zav {

// The few string-table texts the toolkit itself shows (the close entry of the tab
// list, for one). Start-up points the toolkit at the string table; until then a
// number reads as "%d not found", as an unknown number of the table does.
void setToolkitStrings(std::function<std::string(int)> lookup);
std::string toolkitString(int number);

}  // namespace zav
