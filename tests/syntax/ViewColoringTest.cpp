/*
 * Checks ViewColoring, which picks a language for a view from its buffer's file name and keeps
 * that language's comment regions up to date. Each Fixture fills a buffer, then builds a headless
 * view and its colouring on it. rescan builds the regions from scratch to compare with what edits
 * maintained. The tests cover colouring of line runs, region upkeep and repaints after edits, and
 * the script commands that read and set the language. They also cover choosing a language again on
 * save-as, and painting under read access while another thread edits.
 */
#include "SyntaxTestSupport.h"

#include "buffer/BufferAccess.h"
#include "buffer/BufferSaving.h"
#include "buffer/TextBuffer.h"
#include "commands/BuiltinCommands.h"
#include "commands/ZCommonCommands.h"
#include "state/EditorSettings.h"
#include "syntax/SyntaxCommands.h"
#include "syntax/TextSource.h"
#include "syntax/ViewColoring.h"
#include "tests/script/ZTestSupport.h"
#include "tests/support/TempDirectory.h"
#include "view/AsciiView.h"
#include "view/FixedCellMetrics.h"
#include "view/HeadlessHolder.h"

#include <gmock/gmock.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace zav {
namespace {

using ::testing::ElementsAre;

// Two languages in the process's list, told apart by their comment brackets.
void addLanguages()
{
    // SetUp runs for every test, but the syntax list is shared by the process, so the two
    // languages are read into it only once.
    static std::once_flag once;
    std::call_once(once, [] {
        // The foreground 0,0,9 is the value 9, which TakesTheLanguage... uses to spot coloured
        // cells. It is set before Tee's comment and keyword, so both get it.
        const auto error = SyntaxReader(syntaxList(), std::string(test::kStandardDelimitors))
                               .read("name = \"Tee\" extensions = .t set foreground = 0,0,9\n"
                                     "multilinecomment = \"/*\" : \"*/\" keyword = if\n"
                                     "name = \"Ursa\" extensions = .u multilinecomment = \"(*\" : \"*)\"");
        ASSERT_EQ(error, std::nullopt);
    });
}

class ViewColoringTest : public test::ZTest {
protected:
    void SetUp() override
    {
        test::ZTest::SetUp();
        enterBuiltinCommands();
        registerSyntaxCommands();
        addLanguages();
    }

    // A text view on a buffer named name (in the test's directory) holding text.
    struct Fixture {
        // Members are built in declaration order, so the buffer holds its text before the view and
        // its colouring are made.
        Fixture(const std::string& name, std::string_view text) : buffer(name), filled(fill(buffer, text)) {}
        static bool fill(TextBuffer& buffer, std::string_view text)
        {
            WriteAccess access(buffer);
            return buffer.insertText(access.slot(), 0, text, kSilentEdit);
        }
        TextBuffer buffer;
        bool filled;  // before the view and its colouring are made
        HeadlessHolder holder{true};
        FixedCellMetrics metrics;
        AsciiView view{&holder, buffer, nullptr, metrics};
        ViewColoring coloring{view};
    };

    // What a full scan of the buffer's text gives for the view's language.
    static std::vector<Region> rescan(Fixture& f)
    {
        // Copies the whole text under read access and builds fresh regions with the view's current
        // language.
        ReadAccess access(f.buffer);
        const std::string text = f.buffer.copyText(access.slot(), 0, f.buffer.size());
        StringTextSource source(text);
        RegionList regions;
        regions.build(*f.coloring.syntax(), source);
        return regions.regions();
    }

    test::TempDirectory directory;
};

TEST_F(ViewColoringTest, TakesTheLanguageOfTheFileNameAndColoursItsLines)
{
    // ".T" in upper case still picks Tee, whose extension is ".t".
    Fixture f(directory / "a.T", "x /* y */ if\nz");
    ASSERT_NE(f.coloring.syntax(), nullptr);
    EXPECT_EQ(f.coloring.syntax()->name(), "Tee");
    EXPECT_EQ(f.coloring.regions(), rescan(f));
    ASSERT_EQ(f.coloring.regions().size(), 1u);

    std::vector<ColorCell> cells(13);
    f.coloring.computeRuns(0, "x /* y */ if ", ColorDevice::screen, cells);
    const int text = settings().textForeground.load();
    std::string shown;
    for (const ColorCell& cell : cells)
        shown += cell.foreground == text ? '.' : cell.foreground == 9 ? 'c' : '?';
    EXPECT_EQ(shown, "..ccccccc.cc.");

    // With highlighting off every cell gets the plain text colours. The setting is put back at
    // once, so the tests after this one see highlighting on.
    settings().syntaxhighlight = 0;
    f.coloring.computeRuns(0, "x /* y */ if ", ColorDevice::screen, cells);
    settings().syntaxhighlight = 1;
    EXPECT_EQ(cells[2], (ColorCell{text, settings().textBackground.load(), 0, false}));

    // No language claims ".txt", so there is no language and no regions.
    Fixture none(directory / "notes.txt", "/* x */");
    EXPECT_EQ(none.coloring.syntax(), nullptr);
    EXPECT_TRUE(none.coloring.regions().empty());
}

TEST_F(ViewColoringTest, EditsKeepTheRegionsAndRepaintWhatTheyMoved)
{
    Fixture f(directory / "a.t", "a /* b */ c\nd /* e */\nf");
    // Drops the repaints made while building, so only the edit's repaints are checked.
    f.holder.takeRepaints();
    f.view.jumpToPosition(0);
    f.view.insertString("/*");
    EXPECT_EQ(f.coloring.regions(), rescan(f));
    const std::vector<HeadlessHolder::Repaint> repaints = f.holder.takeRepaints();
    EXPECT_NE(std::find(repaints.begin(), repaints.end(),
                        HeadlessHolder::Repaint{HeadlessHolder::Repaint::Kind::range, 0, 11}),
              repaints.end());

    f.view.deleteText(0, 2);
    EXPECT_EQ(f.coloring.regions(), rescan(f));
    {
        WriteAccess access(f.buffer);
        // This edit goes straight to the buffer, not through the view. Position 14 is the "/" of
        // the second line's opener, so the inserted text closes one comment and opens another.
        f.buffer.insertText(access.slot(), 14, "*/\n/*");
    }
    EXPECT_EQ(f.coloring.regions(), rescan(f));
}

TEST_F(ViewColoringTest, AnswersTheLanguageCommands)
{
    Fixture f(directory / "a.t", "(* x *)");
    // The count and the first name come from the shared list, which may hold languages from other
    // tests.
    const std::string count = std::to_string(syntaxList().count());
    const std::string first = syntaxList().at(0)->name();
    // getSyntaxNameAtPos gives the name at an index in the list; -1 and 1000 give an empty string,
    // shown here as "|".
    Run result = run(f.view,
                     "print(getSyntaxName()); setSyntax(\"Ursa\"); print(getSyntaxName());"
                     "print(getSyntaxCount()); print(getSyntaxNameAtPos(0)); print(getSyntaxNameAtPos(-1) @ \"|\");"
                     "print(getSyntaxNameAtPos(1000) @ \"|\");");
    EXPECT_THAT(result.lines, ElementsAre("Tee", "Ursa", count, first, "|", "|"));
    EXPECT_THAT(result.boxes, ElementsAre());
    EXPECT_EQ(f.coloring.regions(), rescan(f));
    EXPECT_EQ(f.coloring.regions().size(), 1u);

    result = run(f.view, "setSyntax(\"no such language\"); print(getSyntaxName() @ \"|\");");
    EXPECT_THAT(result.lines, ElementsAre("|"));
    EXPECT_EQ(f.coloring.syntax(), nullptr);
    EXPECT_TRUE(f.coloring.regions().empty());

    // Only one box is expected, so the run ends at the first bad call.
    result = run(f.view, "setSyntax(1); setSyntax(); getSyntaxNameAtPos(\"0\");");
    EXPECT_THAT(result.boxes, ElementsAre("Script error: Argument of the wrong type in setSyntax"));
    result = run(f.view, "setSyntax();");
    EXPECT_THAT(result.boxes, ElementsAre("Script error: Wrong number of arguments or missing argument in setSyntax"));

    // The common ones need no view.
    result = run(commonCommands(), "print(getSyntaxCount());");
    EXPECT_THAT(result.lines, ElementsAre(count));
}

TEST_F(ViewColoringTest, SavingUnderANewNameChoosesTheLanguageAgain)
{
    Fixture f(directory / "a.t", "(* x *) /* y */");
    ASSERT_EQ(f.coloring.syntax()->name(), "Tee");
    // saveBufferAs returns 0 on success, and the new name ".u" switches the view to Ursa and
    // rebuilds its regions.
    EXPECT_EQ(saveBufferAs(f.buffer, directory / "b.u", 0), 0);
    ASSERT_NE(f.coloring.syntax(), nullptr);
    EXPECT_EQ(f.coloring.syntax()->name(), "Ursa");
    EXPECT_EQ(f.coloring.regions(), rescan(f));
    EXPECT_EQ(saveBufferAs(f.buffer, directory / "c.txt", 0), 0);
    EXPECT_EQ(f.coloring.syntax(), nullptr);
}

// Painting reads the regions under a read slot while another thread edits: each
// painted line sees a whole list, and the list ends equal to a full scan.
TEST_F(ViewColoringTest, PaintsWhileAnotherThreadEdits)
{
    Fixture f(directory / "a.t", "x /* y */ if\nz /* w */\n");
    std::atomic<bool> done{false};
    // Paints the first 12 bytes plus a space over and over, each time under a read slot.
    std::thread painter([&] {
        std::vector<ColorCell> cells;
        while (!done.load()) {
            ReadAccess access(f.buffer);
            // At least 12 bytes are always present. The text starts at 23 bytes, each even step
            // inserts 2 or 3 and each odd step removes 2, so it never drops below 23.
            const std::string line = f.buffer.copyText(access.slot(), 0, 12) + ' ';
            cells.resize(line.size());
            f.coloring.computeRuns(0, line, ColorDevice::screen, cells);
        }
    });
    for (int i = 0; i < 300; ++i) {
        WriteAccess access(f.buffer);
        if (i % 2 == 0)
            f.buffer.insertText(access.slot(), i % 7, i % 3 == 0 ? "/*" : "*/\n");
        else
            f.buffer.removeText(access.slot(), i % 5, 2);
    }
    done = true;
    painter.join();
    EXPECT_EQ(f.coloring.regions(), rescan(f));
}

}  // namespace
}  // namespace zav
