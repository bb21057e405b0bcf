#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace zav {

// One value a message text is formatted with: an integer or a text. Characters
// are passed as integers (for "%c").
class TextArgument {
public:
    template <std::integral Integer>
    TextArgument(Integer number) : value_(static_cast<long long>(number))
    {
    }
    TextArgument(std::string_view text) : value_(text) {}
    TextArgument(const char* text) : value_(std::string_view(text)) {}
    TextArgument(const std::string& text) : value_(std::string_view(text)) {}

    bool isNumber() const { return std::holds_alternative<long long>(value_); }
    long long number() const { return std::get<long long>(value_); }
    std::string_view text() const { return std::get<std::string_view>(value_); }

private:
    std::variant<long long, std::string_view> value_;
};

// Formats a message text as printf would, but checked: the texts come from the
// string table, an installation file that users may edit, so a conversion that
// does not fit its argument must not crash the editor.
//
// Understood: %d %i %u %x %X %o %c %s and %%, each with the flags "-+ 0#", a width
// and a precision of at most four digits, and the length letters h, l, ll, which
// change nothing (integers are 32-bit unless they do not fit). Arguments are taken
// in order. A conversion given an argument of the other kind shows it as it is (an
// integer in decimal, a text unchanged, with the width and precision of a text).
// A conversion with no argument left, or one not understood, stays in the result
// as written. Arguments left over are ignored.
std::string formatText(std::string_view format, std::initializer_list<TextArgument> arguments);

}  // namespace zav
