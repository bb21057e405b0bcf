/*
 * Checks Options::parse, which turns an argv into an action (edit, help, version or batch), a list
 * of files, ordered batch steps and an error message. The helper builds argv with a program name
 * in front, as main would receive it. The table covers the "--" terminator, a lone "-", unknown
 * options, batch-only options and a missing option argument.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

namespace zav {
namespace {

// Prepends "zav" as argv[0]. The char pointers point into words, which lives until parse returns.
Options::Result parse(std::vector<std::string> words)
{
    words.insert(words.begin(), "zav");
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    return Options::parse(argv);
}

TEST(Options, ReadsBatchRunsInTheOrderGiven)
{
    using Step = Options::BatchStep;
    const Options::Result result =
        parse({"--exec", "a();", "--batch", "--load", "m.z", "--startup", "--exec", "--load"});
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.options.action, Options::Action::batch);
    EXPECT_TRUE(result.options.runStartup);
    const std::vector<Step> steps = {{Step::Kind::exec, "a();"}, {Step::Kind::load, "m.z"},
                                     {Step::Kind::exec, "--load"}};
    EXPECT_EQ(result.options.batchSteps, steps);

    // --help decides the action even when it comes after --batch.
    EXPECT_EQ(parse({"--batch", "--exec", "x", "--help"}).options.action, Options::Action::help);
    EXPECT_EQ(parse({"--batch"}).options.action, Options::Action::batch);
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
        {{"--batch", "a.c", "--exec", "x();"}, Action::batch, {"a.c"}, ""},
        {{"--load", "m.z"}, Action::edit, {}, "option '--load' needs --batch"},
        {{"--batch", "--exec"}, Action::edit, {}, "option '--exec' needs an argument"},
    };
    // When an error is expected, action and files are not checked.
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
