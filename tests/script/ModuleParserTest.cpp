/*
 * Checks that parsing a whole module hands back each definition as a printed tree, in source
 * order, together with every error message prefixed by the module's name. parseModuleText returns
 * both lists and the tests compare them exactly, so the order and wording of messages and
 * definitions are part of what is checked.
 */
#include "ScriptTestSupport.h"

#include <gmock/gmock.h>

namespace zav {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using test::parseModuleText;

using ModuleParserTest = test::ScriptTest;

TEST_F(ModuleParserTest, HandsOverGlobalsFunctionsAndDeclarationsInOrder)
{
    const auto parsed = parseModuleText(
        "// settings\n"
        "limit = 10 * 2;\n"
        "counter = i++\n"
        "f(a b) { return a; }\n"
        "g(&a, b, &c) { a = b; c++; }\n"
        "insertString(text);\n"
        "foo();\n"
        "h() x = 1;\n"
        "#include \"not-loaded.z\"\n"
        "last = [1, \"two\"];");
    EXPECT_THAT(parsed.messages, ElementsAre());
    // A postfix `i++` in a global becomes `seqv`, which keeps the value of `i` and runs the
    // increment afterwards. A call without a body, such as `foo();`, prints with `;` as its body.
    // The `#include` line adds no definition.
    EXPECT_THAT(parsed.definitions, ElementsAre("limit = (* 10 2)", "counter = (seqv i [(++ i)])", "f(a b) (return a)",
                                                "g(&a b &c) (seq (= a b) (seq c [(++ c)]))", "insertString(text) ;",
                                                "foo() ;", "h() (= x 1)", "last = [1 \"two\"]"));
}

TEST_F(ModuleParserTest, ReportsFaultyDefinitionsUnderTheModulesName)
{
    // Each faulty definition is dropped while the parse goes on with the next one. In the last
    // case `a = 1 +` is dropped after two messages, the inner one first, and `b = 2` is still
    // kept.
    struct Case {
        const char* source;
        std::vector<std::string> messages;
        std::vector<std::string> definitions;
    } const cases[] = {
        {"x + 1;", {"(2:1) Expression error in '+'!", "(6:1) Unrecognized token '1'!"}, {}},
        {"x = ;", {"(2:1) Missing expression in assignment 'x'"}, {}},
        {"f(a 1);", {"(2:1) Missing ')' in 'f'", "(6:1) Unrecognized token '1'!", "(7:1) Unrecognized token ')'!"}, {}},
        {"f(&) {}", {"(2:1) Missing ')' in 'f'", "(4:1) Unrecognized token '&'!", "(5:1) Unrecognized token ')'!",
                     "(7:1) Unrecognized token '{'!", "(8:1) Unrecognized token '}'!"}, {}},
        {"f() }", {"(2:1) Expression error in 'f'", "(6:1) Unrecognized token '}'!"}, {}},
        // A statement that lacks only its `;` is kept.
        {"f() { a }", {"(8:1) Missing ';'!"}, {"f() a"}},
        {"\"s\"; if 5", {"(2:1) Unrecognized token 's'!", "(7:1) Unrecognized token 'if'!",
                         "(10:1) Unrecognized token '5'!"}, {}},
        {"a = 1; stray", {"(9:1) Unrecognized token 'stray'!"}, {"a = 1"}},
        {"a = 1 +; b = 2;", {"(9:1) Missing right operand in '+'", "(2:1) Missing expression in assignment 'a'"},
         {"b = 2"}},
    };
    for (const Case& c : cases) {
        const auto parsed = parseModuleText(c.source);
        std::vector<std::string> expected;
        for (const std::string& message : c.messages)
            expected.push_back("m.z " + message);
        EXPECT_THAT(parsed.messages, ElementsAreArray(expected)) << c.source;
        EXPECT_THAT(parsed.definitions, ElementsAreArray(c.definitions)) << c.source;
    }
}

TEST_F(ModuleParserTest, StopsAfterTheTwentySeventhError)
{
    std::string source;
    // Each line costs one message for the stray `1` before giving its definition. The 27th message
    // therefore comes from the line with f26, and only f0 to f25 are kept.
    for (int i = 0; i < 30; ++i)
        source += "1 f" + std::to_string(i) + "();\n";
    const auto parsed = parseModuleText(source);
    EXPECT_EQ(parsed.messages.size(), 27u);
    EXPECT_EQ(parsed.definitions.size(), 26u) << "the definition after the last error is not parsed";
    EXPECT_EQ(parsed.definitions.back(), "f25() ;");
}

TEST_F(ModuleParserTest, NamesTextFromMemoryInternal)
{
    const auto parsed = parseModuleText("+", std::string(ParserContext::kInternalModule));
    EXPECT_THAT(parsed.messages, ElementsAre("<internal> (2:1) Unrecognized token '+'!"));
}

}  // namespace
}  // namespace zav
