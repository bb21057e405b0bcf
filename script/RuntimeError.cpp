/*
 * Formats the numbered string-table text, or the fixed text when the number is 0, with the error's
 * argument.
 */
#include "script/RuntimeError.h"

#include "state/StringTable.h"

namespace zav {

std::string RuntimeError::text() const
{
    if (stringNumber != 0)
        return formatString(stringNumber, {argument});
    return formatText(fixedText, {argument});
}

}  // namespace zav
