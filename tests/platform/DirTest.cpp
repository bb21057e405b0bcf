/*
 * Tests wildcard matching of file names and directory listings filtered by entry kind. A fixture
 * fills a temporary directory with regular, hidden, directory, dangling link and socket entries.
 * Each case lists it with an include set and a required set, and compares the names the helper
 * collects in listing order.
 */
#include "platform/Dir.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zav {
namespace {

using Names = std::vector<std::string>;
using namespace DirAttribute;

// The expected lists are in byte order, so this relies on the listing being sorted by name.
Names names(const Dir& dir)
{
    Names result;
    for (const DirEntry* entry : dir)
        result.push_back(entry->name());
    return result;
}

TEST(WildcardMatch, StarAndQuestionMark)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // Matching is case-sensitive and covers the whole name. '*' may match nothing, '?' matches
    // exactly one character, and '[' is taken literally.
    const Case cases[] = {
        {"*", "anything", true},     {"*", "", true},          {"*.c", "a.c", true},
        {"*.c", "a.cc", false},      {"*.c", "A.C", false},    {"a?c", "abc", true},
        {"a?c", "ac", false},        {"*a*b*", "xaybz", true}, {"*a*b", "ab_ba", false},
        {"[ab].c", "[ab].c", true},  {"[ab].c", "a.c", false}, {"**", "x", true},
        {"a*", "a", true},           {"?", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

class DirListing : public ::testing::Test {
protected:
    test::TempDirectory dir;

    void SetUp() override
    {
        dir.write("b.txt");
        dir.write("a.txt");
        dir.write(".profile");
        dir.mkdir("sub");
        dir.mkdir(".git");
        ASSERT_EQ(::symlink("nowhere", (dir / "dangling").c_str()), 0);
        // A socket stands for the files that are neither regular nor directories.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = dir / "sock";
        // Strictly less, so the zeroed address keeps a terminating NUL after the copied path.
        ASSERT_LT(path.size(), sizeof address.sun_path);
        path.copy(address.sun_path, path.size());
        // Binding creates the socket file at the path, and the file stays after the descriptor is
        // closed.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
};

TEST_F(DirListing, AttributeSetsChooseTheEntries)
{
    struct Case {
        unsigned include;
        unsigned required;
        Names expected;
    };
    // include admits kinds and required must hold for each entry. With both kinds and kDirectory
    // required, only directories remain; '.' and '..' do not count as hidden.
    const Case cases[] = {
        {kFile, 0, {"a.txt", "b.txt"}},
        {kFile | kHidden, 0, {".profile", "a.txt", "b.txt"}},
        {kDirectory, 0, {".", "..", "sub"}},
        {kDirectory | kFile, kDirectory, {".", "..", "sub"}},
        {kDirectory | kHidden, kHidden, {".git"}},
        {kDirectory | kFile | kHidden | kSystem, 0,
         {".", "..", ".git", ".profile", "a.txt", "b.txt", "dangling", "sock", "sub"}},
        {kSystem, 0, {"dangling", "sock"}},
    };
    for (const Case& c : cases) {
        const Dir listing(dir / "*", c.include, c.required);
        EXPECT_EQ(names(listing), c.expected) << "include " << c.include << " required " << c.required;
        // Every entry reports the include set it was listed with.
        for (const DirEntry* entry : listing)
            EXPECT_EQ(entry->flags(), c.include);
    }
}

TEST_F(DirListing, ThePatternFiltersNamesAndAMissingDirectoryListsNothing)
{
    EXPECT_EQ(names(Dir(dir / "a*", kFile)), Names{"a.txt"});
    EXPECT_EQ(names(Dir(dir / "a.txt", kFile)), Names{"a.txt"});
    EXPECT_EQ(Dir(dir / "nothing/*", kFile | kDirectory).count(), 0u);
    // Only two files match, so index 5 is past the end.
    EXPECT_EQ(Dir(dir / "*", kFile).at(5), nullptr);
}

}  // namespace
}  // namespace zav
