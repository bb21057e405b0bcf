/*
 * Checks RegionList, which records where a text's multi-line comments lie: each region has a
 * start, the start and length of its closer, and the comment entry that opened it. Fixed cases
 * compare the result of build, written out by show, with expected text. The random tests apply
 * edits through inserted, deleted and overwritten. After each edit they compare the list with a
 * fresh build of the new text and check the returned repaint range. The languages cover an escape
 * character, no escape character, and string delimiters that hold line breaks.
 */
#include "SyntaxTestSupport.h"

#include "syntax/RegionList.h"
#include "syntax/TextSource.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace zav {
namespace {

using test::ReadLanguages;

// A C-like language: strings with an escape character, line comments, and two
// kinds of multi-line comment.
constexpr const char* kLanguage = R"syn(
name = "T"
literal = "\\"
pair = "\"" : "\"", "'" : "'"
eolcomment = "//"
multilinecomment = "/*" : "*/", "(*" : "*)", "/**" : "**/"
)syn";

// The regions as "[start,end)", with "~" for one that is not closed.
std::string show(const RegionList& regions)
{
    std::ostringstream out;
    for (const Region& region : regions.regions()) {
        out << '[' << region.start << ',' << region.end() << (region.closeLength == 0 ? "~" : "") << ')';
        out << region.entry->open;
    }
    return out.str();
}

std::string scan(const Syntax& syntax, std::string_view text)
{
    StringTextSource source(text);
    RegionList regions;
    regions.build(syntax, source);
    return show(regions);
}

struct ScanCase {
    const char* title;
    const char* text;
    const char* regions;
};

TEST(RegionListTest, FindsMultiLineComments)
{
    ReadLanguages read(kLanguage);
    ASSERT_EQ(read.error, std::nullopt);
    const Syntax& syntax = *read.first();
    const ScanCase cases[] = {
        {"none", "int x;\n", ""},
        {"one across lines", "a /* b\nc */ d", "[2,11)/*"},
        {"never closed: to the end", "a /* b\nc", "[2,8~)/*"},
        {"the first opener in sort order wins", "/** x **/ */", "[0,9)/*"},
        {"another kind", "(* a /* *) /* b */", "[0,10)(*[11,18)/*"},
        {"inside a string it opens nothing", "s = \"/*\"; x */", ""},
        {"nor after an end-of-line comment", "// /*\nx", ""},
        {"an unclosed string ends with its line", "s = \"abc\n/* c */", "[9,16)/*"},
        {"the escape character hides a closer", "/* \\*/ */", "[0,9)/*"},
        {"an escaped quote stays in the string", "\"a\\\"/*\" /**/", "[8,12)/*"},
        {"an escape before the line break leaves the string at its line", "\"a\\\n/**/", "[4,8)/*"},
        {"an opener right after a string is found", "\"a\"/**/", "[3,7)/*"},
        {"right after a string only an opener is looked for", "\"a\"\"/*\"", "[4,7~)/*"},
        {"a comment right after a comment", "/**//**/", "[0,4)/*[4,8)/*"},
        {"an opener at the very end", "x /*", "[2,4~)/*"},
    };
    for (const ScanCase& c : cases)
        EXPECT_EQ(scan(syntax, c.text), c.regions) << c.title << ": " << c.text;
}

TEST(RegionListTest, LanguagesWithoutMultiLineCommentsKeepAnEmptyList)
{
    ReadLanguages read("name = \"N\" pair = \"\\\"\" : \"\\\"\" eolcomment = \"#\"");
    const Syntax& syntax = *read.first();
    std::string text = "a /* b */";
    StringTextSource source(text);
    RegionList regions;
    regions.build(syntax, source);
    EXPECT_EQ(regions.count(), 0u);
    // With no multi-line comment entries, an insertion reports nothing to repaint and adds no
    // region.
    EXPECT_TRUE(regions.inserted(syntax, source, 0, 1).empty());
    EXPECT_EQ(regions.count(), 0u);
}

// Empty openers never match; an empty closer closes at once (with a closer of
// length 0, shown like an unclosed one).
TEST(RegionListTest, EmptyOpenersAndClosersDoNotHang)
{
    ReadLanguages read("name = \"E\" pair = \"\" : \"\" eolcomment = \"\" multilinecomment = \"\" : x, \"<\" : \"\"");
    ASSERT_EQ(read.error, std::nullopt);
    // Each "<" becomes a region of length 1, at 2 and at 6, closed at once by its empty closer.
    EXPECT_EQ(scan(*read.first(), "a < b <"), "[2,3~)<[6,7~)<");
}

struct Edit {
    Position position;
    std::string inserted;
    Position deleted;
};

// Applies random edits (insertions, deletions, overwrites) to a text, keeping its regions up to date, and checks after
// every edit that the list is what a full scan of the new text gives, and that
// every place whose comment colouring changed outside the edited text lies in the
// reported repaint range.
void checkRandomEdits(const Syntax& syntax, std::uint32_t seed, int edits)
{
    // The pieces include every opener and closer, both quotes, the escape character, an escaped
    // line break and CR LF, so edits keep splitting and joining these tokens.
    static const char* const kPieces[] = {"/*", "*/", "(*", "*)", "/**", "**/", "\"", "'",  "\n", "//",
                                          "\\", "a", " ",  "x*", "/",  "*",   "(",  ")",  "\\\n", "\r\n"};
    std::mt19937 random(seed);
    // The starting text has a closed comment across lines, an opener and closer inside a string,
    // an opener after a line comment, and a comment of the other kind.
    std::string text = "int a; /* one\n two */ s = \"/* no */\"; // /* no\n(* three *) x\n";
    StringTextSource initial(text);
    RegionList regions;
    regions.build(syntax, initial);

    for (int i = 0; i < edits; ++i) {
        const std::vector<Region> before = regions.regions();
        const std::string oldText = text;
        // Positions run from 0 to the text's size, so edits at the very end are drawn too.
        Edit edit{static_cast<Position>(random() % (text.size() + 1)), {}, 0};
        RepaintRange repaint;
        // Two edits in three insert one to three pieces; an empty text always gets an insertion,
        // since nothing could be deleted from it.
        if (text.empty() || random() % 3 != 0) {
            for (int count = 1 + static_cast<int>(random() % 3); count > 0; --count)
                edit.inserted += kPieces[random() % std::size(kPieces)];
            // Past 600 bytes the insertion is dropped and the edit becomes a deletion, which stops
            // the text from growing without bound.
            if (text.size() > 600)
                edit.inserted.clear();
        }
        if (edit.inserted.empty()) {
            const auto room = static_cast<Position>(text.size()) - edit.position;
            // A deletion removes from 1 to min(room, 40) bytes; at the very end there is no room,
            // and the edit is skipped with no check.
            edit.deleted = room == 0 ? 0 : 1 + static_cast<Position>(random() % std::min<Position>(room, 40));
            if (edit.deleted == 0)
                continue;
            text.erase(static_cast<std::size_t>(edit.position), static_cast<std::size_t>(edit.deleted));
            StringTextSource source(text);
            repaint = regions.deleted(syntax, source, edit.position, edit.deleted);
        } else if (edit.inserted.size() <= text.size() - static_cast<std::size_t>(edit.position) && random() % 4 == 0) {
            // Written over as many bytes.
            edit.deleted = static_cast<Position>(edit.inserted.size());
            // The replaced bytes count as deleted, so the position mapping below leaves every
            // place where it was.
            text.replace(static_cast<std::size_t>(edit.position), edit.inserted.size(), edit.inserted);
            StringTextSource source(text);
            repaint = regions.overwritten(syntax, source, edit.position, edit.deleted);
        } else {
            text.insert(static_cast<std::size_t>(edit.position), edit.inserted);
            StringTextSource source(text);
            repaint = regions.inserted(syntax, source, edit.position, static_cast<Position>(edit.inserted.size()));
        }

        StringTextSource source(text);
        RegionList rescan;
        rescan.build(syntax, source);
        // The updated list must read exactly like a fresh build; the message holds the seed, edit
        // and texts needed to retrace the failing edit.
        ASSERT_EQ(show(regions), show(rescan))
            << "seed " << seed << " edit " << i << " at " << edit.position << " inserting \"" << edit.inserted
            << "\" deleting " << edit.deleted << "\nbefore: " << oldText << "\nafter: " << text;

        // Which comment entry colours a place, before and after.
        const auto entryAt = [](const std::vector<Region>& list, Position p) -> const SyntaxPair* {
            for (const Region& region : list) {
                if (region.start <= p && p < region.end())
                    return region.entry;
            }
            return nullptr;
        };
        const std::vector<Region> after = regions.regions();
        const auto insertedLength = static_cast<Position>(edit.inserted.size());
        for (Position p = 0; p < static_cast<Position>(text.size()); ++p) {
            // Inserted places have no old counterpart, so they are skipped.
            if (p >= edit.position && p < edit.position + insertedLength)
                continue;
            // Maps a place in the new text to the same character in the old text: after inserting
            // 3 bytes at 5, new place 10 was old place 7; after deleting 4 bytes at 5, it was old
            // place 14.
            const Position old = p < edit.position ? p : p - insertedLength + edit.deleted;
            if (entryAt(before, old) != entryAt(after, p)) {
                // Any change of comment kind, or between comment and no comment, outside the
                // inserted text must lie in [from, to).
                ASSERT_TRUE(repaint.from <= p && p < repaint.to)
                    << "seed " << seed << " edit " << i << ": place " << p << " changed outside [" << repaint.from
                    << ", " << repaint.to << ")\nbefore: " << oldText << "\nafter: " << text;
            }
        }
    }
}

TEST(RegionListTest, RandomEditsKeepTheListEqualToAFullScan)
{
    ReadLanguages read(kLanguage);
    // 40 seeds with 1000 edits each.
    for (std::uint32_t seed = 1; seed <= 40; ++seed)
        checkRandomEdits(*read.first(), seed, 1000);
}

TEST(RegionListTest, RandomEditsWithoutAnEscapeCharacter)
{
    // No escape character, and openers and closers that differ from the first language's.
    ReadLanguages read("name = \"T\" pair = \"'\" : \"'\" eolcomment = \"--\" multilinecomment = \"{-\" : \"-}\", "
                       "\"/*\" : \"*/\"");
    for (std::uint32_t seed = 1; seed <= 20; ++seed)
        checkRandomEdits(*read.first(), seed, 1000);
}

// Strings whose delimiters hold line breaks: line starts are no longer places where
// the scan starts afresh, so only the ends of comments are.
TEST(RegionListTest, RandomEditsWithPairsAcrossLines)
{
    ReadLanguages read("name = \"T\" literal = \"\\\\\" pair = \"\\\"\\n\" : \"\\n\\\"\", \"'\" : \"*\\n\"\n"
                       "multilinecomment = \"/*\" : \"*/\", \"\\n(*\" : \"*)\\n\"");
    ASSERT_EQ(read.error, std::nullopt);
    // Confirms that the edits below run for a language that is not line safe.
    ASSERT_FALSE(read.first()->lineSafe());
    for (std::uint32_t seed = 1; seed <= 20; ++seed)
        checkRandomEdits(*read.first(), seed, 1000);
}

}  // namespace
}  // namespace zav
