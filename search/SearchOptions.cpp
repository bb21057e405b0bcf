/*
 * Turns a command's options string into SearchOptions flags and back through one table that pairs
 * each letter with the flag it sets, so parse and letters always agree on the letters and their
 * order.
 */
#include "search/SearchOptions.h"

#include <array>
#include <utility>

namespace zav {

namespace {

using Flag = bool SearchOptions::*;

constexpr std::array<std::pair<char, Flag>, 10> kLetters{{
    {'d', &SearchOptions::fromStart},
    {'b', &SearchOptions::backward},
    {'s', &SearchOptions::inBlock},
    {'u', &SearchOptions::ignoreCase},
    {'w', &SearchOptions::wholeWords},
    {'g', &SearchOptions::pattern},
    {'h', &SearchOptions::hex},
    {'a', &SearchOptions::again},
    {'n', &SearchOptions::noPrompt},
    {'r', &SearchOptions::recursive},
}};

}  // namespace

// Repeats are harmless and characters found in no entry are skipped: "bxb" sets backward only, and
// letters() then gives "b".
SearchOptions SearchOptions::parse(std::string_view letters)
{
    SearchOptions options;
    for (const char c : letters) {
        for (const auto& [letter, flag] : kLetters) {
            if (c == letter)
                options.*flag = true;
        }
    }
    return options;
}

std::string SearchOptions::letters() const
{
    std::string result;
    for (const auto& [letter, flag] : kLetters) {
        if (this->*flag)
            result += letter;
    }
    return result;
}

}  // namespace zav
