/*
 * Scans the line with one cursor: it skips spaces, picks the terminator from the argument's first
 * character, cuts up to it and steps past it.
 */
#include "platform/SplitCommandLine.h"

#include <algorithm>

namespace zav {

std::vector<std::string> splitCommandLine(std::string_view line)
{
    std::vector<std::string> arguments;
    std::size_t at = 0;
    for (;;) {
        while (at < line.size() && line[at] == ' ')
            ++at;
        if (at == line.size())
            break;
        const char terminator = line[at] == '"' ? '"' : ' ';
        if (terminator == '"')
            ++at;
        const std::size_t end = std::min(line.find(terminator, at), line.size());
        arguments.emplace_back(line.substr(at, end - at));
        // Example: `a "b c" d` gives a, "b c" and d.
        at = end == line.size() ? end : end + 1;
    }
    return arguments;
}

}  // namespace zav
