#include "app/Options.h"

#include <gtest/gtest.h>

namespace zav {
namespace {

Options::Result parse(std::vector<std::string> words)
{
    words.insert(words.begin(), "zav");
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    return Options::parse(argv);
}

TEST(Options, Table)
{
    using Action = Options::Action;
    struct Case {
        std::vector<std::string> words;
        Action action;
        std::vector<std::string> files;
        std::string error;
    };
    const Case cases[] = {
        {{}, Action::edit, {}, ""},
        {{"a.c", "b.c"}, Action::edit, {"a.c", "b.c"}, ""},
        {{"--version"}, Action::version, {}, ""},
        {{"--help", "x"}, Action::help, {"x"}, ""},
        {{"--", "--help", "-"}, Action::edit, {"--help", "-"}, ""},
        {{"-"}, Action::edit, {"-"}, ""},
        {{"--frobnicate"}, Action::edit, {}, "unknown option '--frobnicate'"},
        {{"-x"}, Action::edit, {}, "unknown option '-x'"},
    };
    for (const Case& c : cases) {
        const Options::Result result = parse(c.words);
        EXPECT_EQ(result.error, c.error);
        if (c.error.empty()) {
            EXPECT_EQ(result.options.action, c.action);
            EXPECT_EQ(result.options.files, c.files);
        }
    }
}

}  // namespace
}  // namespace zav
