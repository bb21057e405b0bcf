// Feeds arbitrary bytes to the string table reader and formats every text it
// yields with arguments of both kinds, as the editor's callers do.

#include "state/StringTable.h"
#include "state/TextFormat.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zav;
    const std::string_view contents(reinterpret_cast<const char*>(data), size);
    int errorLine = 0;
    const auto table = StringTable::parse(contents, errorLine);
    if (!table)
        return 0;
    for (int number = 0; number <= static_cast<int>(table->count()) + 1; ++number) {
        if (const std::string* text = table->find(number)) {
            formatText(*text, {"name", number, -1});
            formatText(*text, {number});
        }
    }
    return 0;
}
