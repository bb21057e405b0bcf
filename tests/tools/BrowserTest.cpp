/*
 * Checks that browseArguments passes the address to xdg-open as its single argument whatever
 * characters it holds, and that browse starts the opener found on PATH without waiting for it,
 * answering 0, or ENOENT when no opener is found.
 */
#include "tools/Browser.h"

#include "tests/support/TempDirectory.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/stat.h>

namespace zav {
namespace {

TEST(BrowserTest, TheAddressIsTheOpenersOneArgumentWhateverItHolds)
{
    for (const std::string address :
         {"https://example.org/a b?q=\"x\"&y", "file:///home/me/index.html", "index.html", "-x", ""}) {
        EXPECT_THAT(browseArguments(address), ::testing::ElementsAre("xdg-open", address));
    }
}

TEST(BrowserTest, BrowseStartsTheOpenerFoundOnThePathAndReturnsAtOnce)
{
    test::TempDirectory directory;
    const std::string opener = directory.write("xdg-open", "#!/bin/sh\nprintf '%s|' \"$#\" \"$1\" > \"$0.args\"\n");
    ::chmod(opener.c_str(), 0755);
    const std::string path = directory.path() + ":" + std::getenv("PATH");
    const test::ScopedEnvironment environment("PATH", path.c_str());

    ASSERT_EQ(browse("https://example.org/a b"), 0);
    const std::string written = opener + ".args";
    std::string arguments;
    // browse returns before the opener has run, so poll every 25 ms, for at most 200 tries or 5
    // seconds, until the file has a line.
    for (int i = 0; i < 200 && arguments.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::ifstream in(written);
        std::getline(in, arguments);
    }
    EXPECT_EQ(arguments, "1|https://example.org/a b|");
}

TEST(BrowserTest, AMissingOpenerIsReported)
{
    test::TempDirectory empty;
    const test::ScopedEnvironment environment("PATH", empty.path().c_str());
    EXPECT_EQ(browse("https://example.org"), ENOENT);
}

}  // namespace
}  // namespace zav
