#include "tools/LaunchArguments.h"

#include "tests/support/CaseName.h"

#include <gmock/gmock.h>

namespace zav {
namespace {

struct Case {
    std::string program;
    std::string arguments;
    std::string fileName;
    std::vector<std::string> expected;
};

class LaunchArgumentsTest : public ::testing::TestWithParam<Case> {};

TEST_P(LaunchArgumentsTest, FormsTheArgumentVector)
{
    const Case& c = GetParam();
    EXPECT_EQ(launchArguments(c.program, c.arguments, c.fileName), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchArgumentsTest,
    ::testing::Values(
        Case{"make", "-j2  all", "/src/a.c", {"make", "-j2", "all"}},
        // Twice, and a name with spaces stays one argument wherever it stands.
        Case{"cc", "-c %f -o %f.o", "/my src/a.c", {"cc", "-c", "/my src/a.c", "-o", "/my src/a.c.o"}},
        // A name holding the placeholder itself, or quotes, goes in as it is.
        Case{"cat", "%f", "/tmp/x%fy", {"cat", "/tmp/x%fy"}},
        Case{"cat", "\"%f\" --", "/tmp/say \"hi\"", {"cat", "/tmp/say \"hi\"", "--"}},
        // The program is quoted by the script when its path has a space; "%f" in it
        // is not replaced.
        Case{"\"/opt/my tool/run%f\"", "", "/a", {"/opt/my tool/run%f"}},
        // No shell: its characters are ordinary.
        Case{"echo", "$HOME;rm|x `y` *", "", {"echo", "$HOME;rm|x", "`y`", "*"}},
        Case{"", "", "/a", {}}),
    [](const auto& info) { return test::caseName(info.index, info.param.program + " " + info.param.arguments); });

}  // namespace
}  // namespace zav
