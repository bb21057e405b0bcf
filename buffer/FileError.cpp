/*
 * Turns a load or save error code into the text the user sees.
 */
#include "buffer/FileError.h"

#include "state/StringTable.h"
#include "state/TextFormat.h"

namespace zav {

namespace {
constexpr int kFirstErrorString = 152;  // the text of code 1
}

std::string fileErrorText(int code)
{
    if (code >= 1 && code <= 7)
        return lookupString(kFirstErrorString + code - 1);
    return formatText("Unknown error: %d", {code});
}

}  // namespace zav
