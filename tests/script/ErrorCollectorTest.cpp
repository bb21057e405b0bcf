#include "ScriptTestSupport.h"

#include <gmock/gmock.h>

#include <thread>

namespace zav {
namespace {

using ::testing::ElementsAre;
using test::RecordingCollector;

TEST(TErrorCollector, WritesEachReportAsOneLineAndCountsTheErrors)
{
    RecordingCollector collector;
    collector.reportAt("<internal>", 2, 1, "Missing ';'!");
    collector.reportLexical(11, 3, "quote missing in preprocessor");
    collector.message("Failed to open 'x.z'");
    EXPECT_THAT(collector.lines(), ElementsAre("<internal> (2:1) Missing ';'!",
                                               "(11:3) quote missing in preprocessor", "Failed to open 'x.z'"));
    EXPECT_EQ(collector.errorCount(), 2) << "plain messages are not errors";
    collector.reset();
    EXPECT_EQ(collector.errorCount(), 0);
}

TEST(TErrorCollector, KeepsReportsFromManyThreadsWhole)
{
    RecordingCollector collector;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&collector] {
            for (int i = 0; i < 200; ++i)
                collector.reportAt("module.z", 5, 7, "Missing '}'!");
        });
    for (std::thread& thread : threads)
        thread.join();
    const auto lines = collector.lines();
    EXPECT_EQ(lines.size(), 800u);
    for (const std::string& line : lines)
        ASSERT_EQ(line, "module.z (5:7) Missing '}'!");
    EXPECT_EQ(collector.errorCount(), 800);
}

TEST(TErrorCollector, TheProcesssCollectorCanBeReplaced)
{
    TErrorCollector& standard = errorCollector();
    RecordingCollector mine;
    setErrorCollector(&mine);
    EXPECT_EQ(&errorCollector(), &mine);
    setErrorCollector(nullptr);
    EXPECT_EQ(&errorCollector(), &standard);
}

}  // namespace
}  // namespace zav
