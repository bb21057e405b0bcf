/*
 * Reads an atoi-style leading integer, accumulating in long long and saturating at the int limits.
 */
#include "state/LeadingInteger.h"

#include <limits>

namespace zav {

int leadingInteger(std::string_view text)
{
    std::size_t i = 0;
    // Blank means a space or any character from tab through carriage return, the white space of
    // isspace in the C locale.
    auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    // Accumulate towards the limit of the sign so that INT_MIN itself is reachable.
    constexpr long long kMaximum = std::numeric_limits<int>::max();
    const long long limit = negative ? kMaximum + 1 : kMaximum;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The limit with a minus sign is 2147483648, whose negation is INT_MIN: "-99999999999"
        // gives INT_MIN and "99999999999" gives INT_MAX. Stopping at the limit keeps value far
        // within long long.
        if (value >= limit) {
            value = limit;
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace zav
