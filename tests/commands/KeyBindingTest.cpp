/*
 * Tests the key-string parser, the binding table that matches presses stroke by stroke, and
 * keyAction, which turns a press into a queued command, nothing, or an abort. A stroke is modifier
 * bits plus a key code, and a sequence joins strokes with "-". matchKey keeps the pending prefix
 * between calls, so each case feeds its presses in order to one table. The last tests run
 * typedCharacterCommand's scripts and bindKey through the script engine.
 */
#include "commands/KeyBindingTable.h"

#include "commands/BuiltinCommands.h"
#include "commands/CommandCall.h"
#include "commands/CommandHandlers.h"
#include "commands/KeyHandler.h"
#include "commands/ZCommonCommands.h"
#include "tests/script/ZTestSupport.h"

#include <gmock/gmock.h>

#include <ostream>

namespace zav {

// Lets gMock print a stroke as {modifiers, key} in failure messages.
void PrintTo(const KeyStroke& stroke, std::ostream* out)
{
    *out << '{' << stroke.modifiers << ", " << stroke.key << '}';
}

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr int C = Modifier::kControl;
constexpr int A = Modifier::kAlt;
constexpr int S = Modifier::kShift;

// "+" joins modifiers to a key and "-" starts the next stroke. Spaces around both are ignored, and
// letter case is kept. F5 is kF1 + 4, and the named keys map to the codes listed, such as Enter to
// 296.
TEST(KeySequenceTest, ReadsKeyStringsIntoStrokes)
{
    const struct {
        const char* keys;
        KeySequence strokes;
    } cases[] = {
        {"Ctrl+S", {{C, 'S'}}},
        {"Ctrl+s", {{C, 's'}}},
        {"Ctrl+K-Ctrl+B", {{C, 'K'}, {C, 'B'}}},
        {"Ctrl + K - B", {{C, 'K'}, {0, 'B'}}},
        {"Ctrl+Shift+F1", {{C | S, KeyCode::kF1}}},
        {"Alt+Shift+Ctrl+x", {{A | S | C, 'x'}}},
        {"F5", {{0, KeyCode::kF1 + 4}}},
        {"F12-Escape", {{0, KeyCode::kF12}, {0, KeyCode::kEscape}}},
        {"Shift+Space", {{S, KeyCode::kSpace}}},
        {"Enter-Return-Tab-Backspace", {{0, 296}, {0, 301}, {0, 300}, {0, 297}}},
        {"PageUp-PageDown-Home-End", {{0, 259}, {0, 260}, {0, 281}, {0, 282}}},
        {"Up-Down-Left-Right-Insert-Delete", {{0, 257}, {0, 258}, {0, 298}, {0, 299}, {0, 270}, {0, 280}}},
        {"7", {{0, '7'}}},
        {"Alt+#", {{A, '#'}}},
        {"Ctrl+word", {{C, 'w'}}},     // a word stands for its first character
        {"Ctrl+Ctrl", {{C, 0}}},      // a modifier named twice is a key of its own
    };
    for (const auto& c : cases) {
        const std::optional<KeySequence> strokes = parseKeySequence(c.keys);
        ASSERT_TRUE(strokes) << c.keys;
        EXPECT_THAT(*strokes, ElementsAreArray(c.strokes)) << c.keys;
    }
}

TEST(KeySequenceTest, RefusesInvalidKeyStrings)
{
    test::LineCollector collector;
    setErrorCollector(&collector);
    // Modifier names are case-sensitive, a modifier needs "+" and then a key, and quoted keys are
    // refused. The collector takes any messages the parser reports.
    for (const char* keys : {"", " ", "Ctrl+", "Ctrl", "Ctrl-K", "Ctrl++", "K+B", "+", "-", "ctrl+x", "Ctrl+\"x\"",
                             "Ctrl+'", "Shift+Alt"})
        EXPECT_FALSE(parseKeySequence(keys)) << keys;
    setErrorCollector(nullptr);
}

TEST(KeySequenceTest, ShowsSequencesForMenus)
{
    const struct {
        const char* keys;
        const char* text;
    } cases[] = {
        {"Ctrl+Shift+F1", "Ctrl+Shift+F1"},
        {"Alt+Shift+Ctrl+x", "Ctrl+Shift+Alt+x"},
        {"Escape", "ESC"},
        {"Ctrl+K-Ctrl+B", "Ctrl+K-Ctrl+B"},
        {"Shift+PageDown", "Shift+PageDown"},
        {"Ctrl+Space-Enter-Return", "Ctrl+Space-Enter-Return"},
        {"Alt+#", "Alt+#"},
    };
    // Modifiers come out in the order Ctrl, Shift, Alt, whatever order they were given in, and
    // Escape shows as "ESC".
    for (const auto& c : cases)
        EXPECT_EQ(keySequenceText(*parseKeySequence(c.keys)), c.text) << c.keys;
}

// A result of matchKey as text: the command, "wait", "character" or "special".
std::string describe(const KeyBindingTable::Match& match)
{
    if (const std::string* command = std::get_if<std::string>(&match))
        return *command;
    if (std::holds_alternative<KeyBindingTable::Wait>(match))
        return "wait";
    if (std::holds_alternative<KeyBindingTable::NoMatchCharacter>(match))
        return "character";
    return "special";
}

class KeyBindingTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ctrl+S is bound twice: matching uses the first binding, while bindingText finds both
        // commands.
        for (const auto& [keys, command] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"Ctrl+K-Ctrl+B", "beginMark();"},
                 {"Ctrl+K-Ctrl+K-X", "deep();"},
                 {"Ctrl+S", "a();"},
                 {"Ctrl+S", "b();"},
                 {"Ctrl+a", "selectAll();"},
                 {"F5", "repeatFind();"},
                 {"Alt+\xE9", "accent();"},
                 {"Escape", "escape();"},
             })
            ASSERT_TRUE(table.bindKey(keys, command)) << keys;
    }

    KeyBindingTable table;
};

TEST_F(KeyBindingTableTest, MatchesKeyPressesAgainstTheBindings)
{
    using Presses = std::vector<KeyStroke>;
    const struct {
        Presses presses;
        std::vector<std::string> results;
    } cases[] = {
        {{{C, 'K'}, {0, 'B'}}, {"wait", "beginMark();"}},
        {{{C, 'K'}, {C, 'B'}}, {"wait", "beginMark();"}},
        {{{C, 'k'}, {0, 'b'}}, {"wait", "beginMark();"}},
        {{{C, 'K'}, {0, 'X'}, {0, 'X'}}, {"wait", "character", "character"}},
        {{{C, 'K'}, {C, 'K'}, {0, 'X'}}, {"wait", "wait", "deep();"}},
        {{{C, 'K'}, {S, 'B'}, {0, 'B'}}, {"wait", "character", "character"}},
        {{{C, 'K'}, {0, KeyCode::kDown}}, {"wait", "special"}},
        {{{0, 'B'}}, {"character"}},
        {{{C, 'S'}}, {"a();"}},
        {{{C, 's'}}, {"a();"}},
        {{{C | S, 'S'}}, {"character"}},
        {{{C, 'A'}}, {"selectAll();"}},
        {{{A, 0xC9}}, {"accent();"}},
        {{{0, KeyCode::kF1 + 4}}, {"repeatFind();"}},
        {{{S, KeyCode::kF1 + 4}}, {"special"}},
        {{{0, KeyCode::kF1 + 5}}, {"special"}},
        {{{0, KeyCode::kEscape}}, {"escape();"}},
    };
    // Letter case is ignored when matching, and the second stroke matches with or without Ctrl. A
    // miss in the middle of a sequence gives "character" and drops the prefix, so the next press
    // starts fresh. Extra modifiers break a match, and an unbound non-character key gives
    // "special". The Alt binding of "\xE9" also matches 0xC9.
    for (const auto& c : cases) {
        std::vector<std::string> results;
        for (const KeyStroke& press : c.presses)
            results.push_back(describe(table.matchKey(press.modifiers, press.key)));
        EXPECT_THAT(results, ElementsAreArray(c.results)) << ::testing::PrintToString(c.presses);
    }
}

TEST_F(KeyBindingTableTest, ShowsTheFirstBindingOfACommand)
{
    // Of two bindings, the one added first is shown. The command text must match exactly, so a
    // trailing space finds nothing.
    ASSERT_TRUE(table.bindKey("Ctrl+Shift+F1", "saveFile();"));
    ASSERT_TRUE(table.bindKey("F2", "saveFile();"));
    EXPECT_EQ(table.bindingText("saveFile();"), "Ctrl+Shift+F1");
    EXPECT_EQ(table.bindingText("beginMark();"), "Ctrl+K-Ctrl+B");
    EXPECT_EQ(table.bindingText("escape();"), "ESC");
    EXPECT_EQ(table.bindingText("a();"), "Ctrl+S");
    EXPECT_EQ(table.bindingText("b();"), "Ctrl+S");
    EXPECT_EQ(table.bindingText("saveFile(); "), std::nullopt);
    EXPECT_EQ(table.bindingText("none();"), std::nullopt);
}

TEST_F(KeyBindingTableTest, DecidesWhatAnEditControlDoesWithAKey)
{
    using Kind = KeyAction::Kind;
    const struct {
        int modifiers;
        int key;
        Kind kind;
        std::string command;
    } cases[] = {
        {C, 'S', Kind::enqueue, "a();"},
        {0, 'x', Kind::enqueue, "insertString( \"x\" );"},
        {S, 'X', Kind::enqueue, "insertString( \"X\" );"},
        {0, '"', Kind::enqueue, "insertString( '\"' );"},
        {0, '\\', Kind::enqueue, "insertString( \"\\\\\" );"},
        {C, 'Q', Kind::notHandled, ""},
        {A, 'x', Kind::notHandled, ""},
        {0, 27, Kind::notHandled, ""},
        {0, 0, Kind::notHandled, ""},
        {0, KeyCode::kDown, Kind::notHandled, ""},
        {C, 'K', Kind::notHandled, ""},                     // waits for the rest
        {0, KeyCode::kEscape, Kind::abort, ""},            // ends the pending Ctrl+K too
        {0, 'B', Kind::enqueue, "insertString( \"B\" );"},
    };
    // The cases run in order on one table, so the pending Ctrl+K carries into Escape, which aborts
    // and clears it; the 'B' that follows is then typed plainly. Plain characters become
    // insertString calls, with '"' in single quotes and a backslash doubled. Unbound Ctrl or Alt
    // keys, a raw 27, 0 and special keys are not handled.
    for (const auto& c : cases) {
        const KeyAction action = keyAction(table, c.modifiers, c.key);
        EXPECT_EQ(action.kind, c.kind) << c.modifiers << '+' << c.key;
        EXPECT_EQ(action.command, c.command) << c.modifiers << '+' << c.key;
    }
}

// Records the text of every insertString call.
class InsertRecorder : public ZCommandExecutor {
public:
    NodePtr execute(const std::string& name, VariableTable& arguments, Evaluator& evaluator,
                    int builtinNumber) override
    {
        // Only insertString's string argument is kept, and every command returns null.
        CommandCall call(name, arguments, evaluator, builtinNumber);
        if (const std::string* text = name == "insertString" ? call.string("string") : nullptr)
            inserted.push_back(*text);
        return nullptr;
    }

    std::vector<std::string> inserted;
};

class TypedCharacterTest : public test::ZTest {
protected:
    void SetUp() override
    {
        test::ZTest::SetUp();
        enterBuiltinCommands();
    }
};

// Every byte that a key can type comes out of its command as exactly that byte.
TEST_F(TypedCharacterTest, EveryCharacterRunsAsItself)
{
    // Bytes 1 to 255 each go through typedCharacterCommand and are parsed and run. Each must reach
    // insertString as that one byte, with nothing printed and no box. Byte 27 gives no command at
    // all.
    for (int character = 1; character < 256; ++character) {
        const std::string command = typedCharacterCommand(static_cast<unsigned char>(character));
        if (character == 27) {
            EXPECT_EQ(command, "");
            continue;
        }
        InsertRecorder recorder;
        const Run result = run(recorder, command);
        EXPECT_THAT(recorder.inserted, ElementsAre(std::string(1, static_cast<char>(character))))
            << character << ": " << command;
        EXPECT_THAT(result.lines, ElementsAre()) << command;
        EXPECT_THAT(result.boxes, ElementsAre()) << command;
    }
}

TEST_F(TypedCharacterTest, BindKeyBindsThroughTheCommonCommands)
{
    // A second binding of the same keys does not replace the first. "Ctrl+" is refused without a
    // box, and only the integer command raises one. Alt+F11 therefore stays unbound, and never();
    // has no binding.
    const Run result = run(commonCommands(),
                           "bindKey(\"Ctrl+Alt+F11\", \"first();\"); bindKey(\"Ctrl+Alt+F11\", \"second();\");"
                           "bindKey(\"Ctrl+\", \"never();\"); bindKey(\"Alt+F11\", 7);");
    EXPECT_THAT(result.boxes, ElementsAre("Script error: Argument of the wrong type in bindKey"));
    EXPECT_EQ(describe(keyBindings().matchKey(C | A, KeyCode::kF1 + 10)), "first();");
    EXPECT_EQ(describe(keyBindings().matchKey(A, KeyCode::kF1 + 10)), "special");
    EXPECT_EQ(keyBindings().bindingText("never();"), std::nullopt);
    EXPECT_THAT(run(commonCommands(), "bindKey(\"F11\");").boxes,
                ElementsAre("Script error: Wrong number of arguments or missing argument in bindKey"));
}

}  // namespace
}  // namespace zav
