/*
 * Checks splitCommandLine against a table of command lines and the argument vectors each should
 * give, including quoting, runs of blanks and empty input.
 */
#include "platform/SplitCommandLine.h"

#include <gtest/gtest.h>

namespace zav {
namespace {

using Args = std::vector<std::string>;

TEST(SplitCommandLine, QuotingAndBlanks)
{
    struct Case {
        const char* line;
        Args arguments;
    };
    // Quotes group only at the start of an argument. Inside a word a quote stays as text, and a
    // closing quote ends the argument even when more text follows it.
    const Case cases[] = {
        {R"(zav "a b.txt" c.txt)", {"zav", "a b.txt", "c.txt"}},
        {R"(x"y z")", {"x\"y", "z\""}},
        {"a  b", {"a", "b"}},
        {"  a ", {"a"}},
        {R"(a ")", {"a", ""}},
        {R"(")", {""}},
        {R"("unterminated arg)", {"unterminated arg"}},
        {R"("a b"c)", {"a b", "c"}},
        {R"("" x)", {"", "x"}},
        {"tab\tinside", {"tab\tinside"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitCommandLine(c.line), c.arguments) << "line: " << c.line;
}

}  // namespace
}  // namespace zav
