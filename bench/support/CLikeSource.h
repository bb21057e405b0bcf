#pragma once

// Generated text that looks like a C program, for the benchmarks.

#include <cstdio>
#include <iterator>
#include <random>
#include <string>

namespace zav::bench {

// Lines of a C-like program; with utf8, comments hold accented letters, the
// euro sign, dashes and now and then a character the editor cannot hold.
inline std::string cLikeLine(std::mt19937& random, bool utf8)
{
    static const char* const kStatements[] = {
        "int value_%u = compute(%u, buffer[%u]);",
        "if (count > %u && table[%u] != 0) {",
        "}",
        "return result + offset * %u;",
        "for (int i = 0; i < %u; ++i) total += data[i] ^ %u;",
        "static const char* name = \"entry %u\";",
        "",
    };
    static const char* const kComments[] = {
        " // caf\xC3\xA9 na\xC3\xAFve r\xC3\xA9sum\xC3\xA9",
        " // costs 5 \xE2\x82\xAC \xE2\x80\x94 \xC3\xBC" "ber",
        " // \xE6\x97\xA5\xE6\x9C\xAC",
    };
    char line[256];
    const auto& statement = kStatements[random() % std::size(kStatements)];
    std::snprintf(line, sizeof line, statement, random() % 1000, random() % 100, random() % 10000);
    std::string text(static_cast<std::size_t>(random() % 4) * 4, ' ');
    text += line;
    if (random() % 5 == 0)
        text += utf8 ? kComments[random() % 20 == 0 ? 2 : random() % 2] : " // plain comment";
    return text + '\n';
}

// A text of exactly size bytes made of such lines; with utf8, it begins with
// the UTF-8 mark. The same size and flag always give the same text.
inline std::string sampleSource(std::size_t size, bool utf8)
{
    std::mt19937 random(42);
    std::string text = utf8 ? "\xEF\xBB\xBF" : "";
    text.reserve(size + 256);
    while (text.size() < size)
        text += cLikeLine(random, utf8);
    text.resize(size);
    return text;
}

}  // namespace zav::bench
