/*
 * Checks the builtin command table and its entry into the script function table. The table must
 * hold 178 commands with distinct names and numbers from 1 to 181, skipping 63 to 65. Lookup by
 * number and by name must each return the address of that same table entry. The owner counts are
 * fixed, and entering the commands twice must add nothing. Each entered function must have no
 * body, no module, the command's number, and the listed parameter names and by-reference flags.
 */
#include "commands/BuiltinCommands.h"

#include "script/FunctionTable.h"

#include <gmock/gmock.h>

#include <map>
#include <set>
#include <string>

namespace zav {
namespace {

TEST(BuiltinCommandsTest, NumbersEveryCommandOnceFromOneToOneHundredEightyOneWithoutSixtyThreeToSixtyFive)
{
    std::set<int> numbers;
    std::set<std::string_view> names;
    for (const BuiltinCommand& command : builtinCommands()) {
        numbers.insert(command.number);
        names.insert(command.name);
        // Compares addresses, so both lookups must return the entry in the table itself.
        EXPECT_EQ(findBuiltinCommand(command.number), &command);
        EXPECT_EQ(findBuiltinCommand(command.name), &command);
    }
    // 178 is 181 numbers less the three skipped ones.
    EXPECT_EQ(builtinCommands().size(), 178u);
    EXPECT_EQ(names.size(), 178u);
    EXPECT_EQ(numbers.size(), 178u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 181);
    // 0 and 182 lie just outside the numbered range, and lookup must return null for them as for
    // the gap.
    for (int gap : {63, 64, 65, 0, 182}) {
        EXPECT_FALSE(numbers.contains(gap));
        EXPECT_EQ(findBuiltinCommand(gap), nullptr);
    }
    EXPECT_EQ(findBuiltinCommand("nosuch"), nullptr);
}

TEST(BuiltinCommandsTest, AssignsEachCommandToItsExecutor)
{
    std::map<CommandOwner, int> counts;
    for (const BuiltinCommand& command : builtinCommands())
        ++counts[command.owner];
    // The six counts add up to 178, so each command has exactly one of these owners.
    EXPECT_EQ(counts[CommandOwner::common], 64);
    EXPECT_EQ(counts[CommandOwner::view], 69);
    EXPECT_EQ(counts[CommandOwner::asciiView], 10);
    EXPECT_EQ(counts[CommandOwner::hexView], 1);
    EXPECT_EQ(counts[CommandOwner::editControl], 33);
    EXPECT_EQ(counts[CommandOwner::none], 1);
    EXPECT_EQ(findBuiltinCommand("QP")->owner, CommandOwner::none);
    EXPECT_EQ(findBuiltinCommand("switchField")->owner, CommandOwner::hexView);
    EXPECT_EQ(findBuiltinCommand("insertString")->owner, CommandOwner::view);
}

TEST(BuiltinCommandsTest, EntersTheCommandsOnceWithTheirParameters)
{
    enterBuiltinCommands();
    const std::size_t entered = functionTable().size();
    // Entering a second time must not grow the table.
    enterBuiltinCommands();
    EXPECT_EQ(functionTable().size(), entered);

    struct Expected {
        const char* name;
        std::vector<std::pair<std::string, bool>> parameters;
    } const cases[] = {
        {"messageBox", {{"title", false}, {"message", false}, {"type", true}}},
        {"replaceStringFiles",
         {{"searchString", false}, {"replaceString", false}, {"options", false}, {"path", false}, {"files", false}}},
        {"findStringGrep", {{"string", false}, {"options", false}, {"substrings", true}}},
        {"rGetText", {{"reader", false}, {"position", false}, {"size", false}}},
        {"saveDialog", {{"title", false}, {"filename", false}, {"encoding", true}}},
        {"QP", {}},
        {"window", {}},
    };
    for (const Expected& c : cases) {
        const FunctionTable::EntryPtr entry = functionTable().lookUpFunction(c.name);
        ASSERT_TRUE(entry) << c.name;
        // Builtins are entered with no body and no module; only builtinNumber ties them to the
        // command table.
        EXPECT_FALSE(entry->body);
        EXPECT_EQ(entry->module, kNoModule);
        EXPECT_EQ(entry->builtinNumber, findBuiltinCommand(c.name)->number);
        std::vector<std::pair<std::string, bool>> parameters;
        // The pairs are compared in order, so parameter order matters as well as names and
        // by-reference flags.
        for (const FunctionParameter& p : entry->parameters)
            parameters.emplace_back(p.name, p.byReference);
        EXPECT_EQ(parameters, c.parameters) << c.name;
    }
}

}  // namespace
}  // namespace zav
