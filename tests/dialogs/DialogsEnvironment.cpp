/*
 * Gives the dialogs' tests the program directory from ZAV_PROGRAM_DIR. It also registers a gtest
 * environment that loads english.prp from that directory before any test and empties the string
 * table after all of them.
 */
#include "tests/dialogs/DialogsEnvironment.h"

#include "state/StringTable.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zav::test {

std::string programDirectory()
{
    const char* directory = std::getenv("ZAV_PROGRAM_DIR");
    // Without the variable the result is empty, so english.prp is then looked for relative to the
    // working directory.
    return directory ? std::string(directory) + "/" : std::string();
}

namespace {

class StringTableEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(loadStringTable(programDirectory() + "english.prp")); }
    void TearDown() override { setStringTable(StringTable()); }
};

[[maybe_unused]] const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new StringTableEnvironment);

}  // namespace

}  // namespace zav::test
