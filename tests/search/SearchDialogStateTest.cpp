/*
 * Checks that SearchDialogState's search and replace settings and histories survive a write to and
 * a read from a StateFile. Sections are also built by hand so each field is read in its fixed
 * order. Sections with another version tag are skipped, and a count the bytes cannot hold stops
 * the read without touching later fields. History length is capped as well. Each test registers
 * the search sections on a fresh StateFile through fileFor, so a read fills the object the file
 * was made for and a write takes from it.
 */
#include "search/SearchDialogState.h"

#include "tests/state/StateBytes.h"
#include "state/StateFile.h"

#include <gtest/gtest.h>

namespace zav {
namespace {

using test::int32Bytes;
using test::sectionBytes;
using test::stringBytes;

// The file is bound to state by reference, so reading through the returned file changes that
// object and writing takes its current values.
StateFile fileFor(SearchDialogState& state)
{
    StateFile file;
    registerSearchSections(file, state);
    return file;
}

TEST(SearchDialogState, RoundTripsThroughTheStateFile)
{
    SearchDialogState state;
    // The flags are split between true and false so that a field read into the wrong place or
    // skipped shows up in the checks.
    state.used = state.fromStart = state.selectionOnly = state.wholeWords = state.pattern = true;
    state.inOpenFiles = state.recursive = state.hex = state.replaceAll = true;
    state.forward = state.caseSensitive = state.wrap = state.promptOnReplace = false;
    state.replaceReserved = 77;
    // The second entry holds a zero byte within its nine bytes, so a string cut at the first null
    // would fail the comparison.
    state.searchHistory = {"needle", std::string("with\0zero", 9)};
    state.replaceHistory = {"thread"};
    state.fileHistory = {"*.cpp", "*.h"};
    state.pathHistory = {"/home/user/src"};

    SearchDialogState read;
    // One file writes from state and a second file reads into an untouched object, so nothing is
    // shared but the bytes.
    fileFor(read).read(fileFor(state).write());

    EXPECT_TRUE(read.used && read.fromStart && read.selectionOnly && read.wholeWords && read.pattern);
    EXPECT_TRUE(read.inOpenFiles && read.recursive && read.hex && read.replaceAll);
    EXPECT_FALSE(read.forward || read.caseSensitive || read.wrap || read.promptOnReplace);
    EXPECT_EQ(read.replaceReserved, 77);
    EXPECT_EQ(read.searchHistory, state.searchHistory);
    EXPECT_EQ(read.replaceHistory, state.replaceHistory);
    EXPECT_EQ(read.fileHistory, state.fileHistory);
    EXPECT_EQ(read.pathHistory, state.pathHistory);
}

TEST(SearchDialogState, ReadsHandMadeSectionsFieldByField)
{
    std::string search;
    for (int flag : {1, 1, 0, 1, 0, 1, 1, 0, 1})  // used ... recursive
        search += int32Bytes(flag);
    // After the nine flags come the search history count of 2, then hex as 1 and wrap as 0, and
    // then the two texts.
    search += int32Bytes(2) + int32Bytes(1) + int32Bytes(0);  // two texts, hex, no wrap
    search += stringBytes("first") + stringBytes("second");
    // The file history has one entry and the path history, on the next line, has a count of 0 and
    // no strings.
    search += int32Bytes(1) + stringBytes("*.txt");
    search += int32Bytes(0);
    // The replace section holds 5 for replaceReserved, then 0 for promptOnReplace and 1 for
    // replaceAll, then a history of one entry.
    const std::string replace = int32Bytes(5) + int32Bytes(0) + int32Bytes(1) + int32Bytes(1) + stringBytes("new");

    SearchDialogState state;
    fileFor(state).read(sectionBytes("SEARCH005", search) + sectionBytes("REPLACE004", replace));

    EXPECT_TRUE(state.used && state.fromStart && state.selectionOnly && state.wholeWords && state.pattern);
    EXPECT_FALSE(state.forward || state.caseSensitive || state.inOpenFiles || state.wrap);
    EXPECT_TRUE(state.recursive && state.hex);
    EXPECT_EQ(state.searchHistory, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(state.fileHistory, std::vector<std::string>{"*.txt"});
    EXPECT_TRUE(state.pathHistory.empty());
    EXPECT_EQ(state.replaceReserved, 5);
    EXPECT_FALSE(state.promptOnReplace);
    EXPECT_TRUE(state.replaceAll);
    EXPECT_EQ(state.replaceHistory, std::vector<std::string>{"new"});
}

TEST(SearchDialogState, KeepsDefaultsForOtherVersionsAndDamagedFields)
{
    SearchDialogState state;
    state.searchHistory = {"kept"};
    // SEARCH004 and REPLACE003 are not the tags read here, so used keeps its default and the
    // history set above stays as it is.
    fileFor(state).read(sectionBytes("SEARCH004", int32Bytes(1)) + sectionBytes("REPLACE003", int32Bytes(1)));
    EXPECT_FALSE(state.used);
    EXPECT_EQ(state.searchHistory, std::vector<std::string>{"kept"});

    // A count that cannot be right: the fields before it are read, the rest keep
    // their values.
    std::string damaged;
    for (int i = 0; i < 9; ++i)
        damaged += int32Bytes(1);
    damaged += int32Bytes(1'000'000);
    fileFor(state).read(sectionBytes("SEARCH005", damaged));
    EXPECT_TRUE(state.used);
    EXPECT_EQ(state.searchHistory, std::vector<std::string>{"kept"});
    // wrap and promptOnReplace are still the defaults of the constructed object, because wrap
    // comes after the bad count and no replace section was given.
    EXPECT_TRUE(state.wrap);
    EXPECT_TRUE(state.promptOnReplace);
}

TEST(SearchDialogState, HistoriesKeepNineEntriesMostRecentFirst)
{
    std::vector<std::string> history;
    // Entries go in at the front and at most nine are kept, so 0 to 11 leaves 11 down to 3.
    // Remembering 5 again takes out the old 5 and puts it first.
    for (int i = 0; i < 12; ++i)
        SearchDialogState::remember(history, std::to_string(i));
    SearchDialogState::remember(history, "5");
    EXPECT_EQ(history, (std::vector<std::string>{"5", "11", "10", "9", "8", "7", "6", "4", "3"}));

    SearchDialogState state;
    // These twelve entries bypass remember, so only the round trip can cut them to kHistorySize.
    for (int i = 0; i < 12; ++i)
        state.searchHistory.push_back(std::to_string(i));
    SearchDialogState read;
    fileFor(read).read(fileFor(state).write());
    EXPECT_EQ(read.searchHistory.size(), SearchDialogState::kHistorySize);
}

}  // namespace
}  // namespace zav
