/*
 * formatText copies the text between '%' signs and hands each conversion to parseConversion. An
 * understood conversion takes the next argument through appendConversion, which sends characters
 * and texts to appendPadded and integers to appendNumber. appendNumber rebuilds the printf
 * directive only from parsed parts, so snprintf sees no flag, letter or size it did not check.
 */
#include "state/TextFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

namespace zav {

namespace {

// One parsed conversion: "%", flags, width, precision, length letters, letter.
struct Conversion {
    std::string flags;
    int width = 0;
    std::optional<int> precision;
    char letter = 0;
    // formatText advances by this count, and copies this many characters back unchanged when the
    // arguments have run out.
    std::size_t length = 0;  // characters of the whole conversion in the format
};

// Caps width and precision at 9999, which bounds the buffer in appendNumber. For "%99999d" the '%'
// is kept as a plain character and "99999d" follows as text.
constexpr int kMaximumDigits = 4;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads up to kMaximumDigits digits; nothing when there are more.
std::optional<int> readNumber(std::string_view format, std::size_t& i)
{
    int value = 0;
    int digits = 0;
    while (i < format.size() && isDigit(format[i])) {
        if (++digits > kMaximumDigits)
            return std::nullopt;
        value = value * 10 + (format[i++] - '0');
    }
    // No digits give 0. For "%.s" the precision is 0, and the text is shown empty.
    return value;
}

// Parses the conversion that starts at format[start] == '%'; nothing when it is
// not one this formatter understands.
std::optional<Conversion> parseConversion(std::string_view format, std::size_t start)
{
    Conversion conversion;
    std::size_t i = start + 1;
    while (i < format.size() && std::string_view("-+ 0#").find(format[i]) != std::string_view::npos)
        conversion.flags.push_back(format[i++]);
    const auto width = readNumber(format, i);
    if (!width)
        return std::nullopt;
    conversion.width = *width;
    if (i < format.size() && format[i] == '.') {
        ++i;
        conversion.precision = readNumber(format, i);
        if (!conversion.precision)
            return std::nullopt;
    }
    // Length letters are skipped in any number and not kept, since appendNumber always uses ll.
    while (i < format.size() && (format[i] == 'h' || format[i] == 'l'))
        ++i;
    // '%' counts as a letter, so "%5%" parses too and yields a single '%' with no padding.
    if (i >= format.size() || std::string_view("diuxXocs%").find(format[i]) == std::string_view::npos)
        return std::nullopt;
    conversion.letter = format[i];
    // For "%-8.3lx" at start 0, the letter sits at index 6 and the length is 7.
    conversion.length = i + 1 - start;
    return conversion;
}

void appendPadded(std::string& out, std::string_view text, const Conversion& conversion)
{
    // As with %s, "%.3s" shows "abcdef" as "abc". Flags other than '-' are ignored here, so '0'
    // still pads with spaces.
    if (conversion.precision && text.size() > static_cast<std::size_t>(*conversion.precision))
        text = text.substr(0, static_cast<std::size_t>(*conversion.precision));
    const std::size_t width = static_cast<std::size_t>(conversion.width);
    const std::size_t padding = width > text.size() ? width - text.size() : 0;
    const bool leftAligned = conversion.flags.find('-') != std::string::npos;
    if (!leftAligned)
        out.append(padding, ' ');
    out.append(text);
    // "%-5s" with "ab" gives "ab" followed by three spaces.
    if (leftAligned)
        out.append(padding, ' ');
}

// Integers go through snprintf with a conversion built here from checked parts.
void appendNumber(std::string& out, long long value, const Conversion& conversion)
{
    std::string directive = "%";
    for (const char flag : conversion.flags) {
        // The alternative form is undefined for decimal conversions.
        if (flag != '#' || (conversion.letter != 'd' && conversion.letter != 'i' && conversion.letter != 'u'))
            directive += flag;
    }
    if (conversion.width > 0)
        directive += std::to_string(conversion.width);
    if (conversion.precision)
        directive += "." + std::to_string(*conversion.precision);
    // Always ll, so the long long argument matches the directive whatever length letters the
    // format had.
    directive += "ll";
    directive += conversion.letter == 'i' ? 'd' : conversion.letter;

    // Room for the widest width or precision, a sign, a prefix and 64-bit digits.
    std::string buffer(static_cast<std::size_t>(std::max(conversion.width, conversion.precision.value_or(0))) + 32, '\0');
    int written = 0;
    if (conversion.letter == 'd' || conversion.letter == 'i') {
        written = std::snprintf(buffer.data(), buffer.size(), directive.c_str(), value);
    } else {
        // As printf does with an int, an unsigned conversion shows a negative value
        // that fits in 32 bits as its 32-bit two's complement.
        const bool fits = value >= std::numeric_limits<std::int32_t>::min() &&
                          value <= std::numeric_limits<std::uint32_t>::max();
        // -1 under %x fits, is passed as 0xFFFFFFFF and shows as "ffffffff". 4294967296 does not
        // fit and shows as "100000000".
        const unsigned long long bits = fits ? static_cast<std::uint32_t>(value)
                                             : static_cast<unsigned long long>(value);
        written = std::snprintf(buffer.data(), buffer.size(), directive.c_str(), bits);
    }
    // A negative result appends nothing. The min keeps the append inside the buffer.
    if (written > 0)
        out.append(buffer.data(), std::min(static_cast<std::size_t>(written), buffer.size() - 1));
}

void appendConversion(std::string& out, const TextArgument& argument, const Conversion& conversion)
{
    if (conversion.letter == 'c') {
        // A number gives its low byte. An empty text gives an empty string, so only the padding
        // appears.
        const std::string character = argument.isNumber() ? std::string(1, static_cast<char>(argument.number()))
                                                          : std::string(argument.text().substr(0, 1));
        Conversion asText = conversion;
        // Precision is dropped, so "%.0c" still shows the character.
        asText.precision.reset();
        appendPadded(out, character, asText);
    } else if (conversion.letter != 's' && argument.isNumber()) {
        appendNumber(out, argument.number(), conversion);
    } else {
        // A number under %s is shown in decimal: 42 with "%5s" gives three spaces and "42".
        appendPadded(out, argument.isNumber() ? std::to_string(argument.number()) : std::string(argument.text()),
                     conversion);
    }
}

}  // namespace

std::string formatText(std::string_view format, std::initializer_list<TextArgument> arguments)
{
    std::string out;
    out.reserve(format.size());
    auto next = arguments.begin();
    std::size_t i = 0;
    while (i < format.size()) {
        const std::size_t percent = format.find('%', i);
        // Without a further '%', npos copies the rest of the format.
        out.append(format.substr(i, percent == std::string_view::npos ? std::string_view::npos : percent - i));
        if (percent == std::string_view::npos)
            break;
        const auto conversion = parseConversion(format, percent);
        if (!conversion) {
            // An unparsed '%' is kept and scanning resumes just after it, so "%q" stays "%q".
            out.push_back('%');
            i = percent + 1;
            continue;
        }
        i = percent + conversion->length;
        // "%%" takes no argument.
        if (conversion->letter == '%') {
            out.push_back('%');
        } else if (next == arguments.end()) {
            // formatText("%d of %d", {3}) gives "3 of %d".
            out.append(format.substr(percent, conversion->length));
        } else {
            appendConversion(out, *next++, *conversion);
        }
    }
    return out;
}

}  // namespace zav
