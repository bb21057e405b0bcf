/*
 * The find and replace commands over a SearchTarget's buffer. Occurrences wraps either a literal
 * searcher or a compiled pattern. scopeOf and startOf give the range searched and the point the
 * search starts from. findText searches once under read access, then marks the match and moves the
 * cursor. replaceText loops under write access, releasing that access while the user is asked.
 * Forward literal searches with "again" wrap once to the scope's start. All changes fall between
 * one startUndoBlock and endUndoBlock.
 */
#include "search/FindReplace.h"

#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "search/GrepSearch.h"
#include "search/LiteralSearcher.h"
#include "search/SearchText.h"
#include "state/EditorSettings.h"
#include "state/StringTable.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

namespace zav {

namespace {

constexpr int kStringReplacementsSoFar = 160;
constexpr int kStringReplacements = 161;
constexpr int kStringNotFound = 162;
// A progress message is shown after every 100 replacements.
constexpr int kProgressEvery = 100;

// The search of one command: a literal searcher or a compiled pattern, or
// nothing for a text that cannot be searched (bad hexadecimal, invalid pattern).
class Occurrences {
public:
    Occurrences(std::string_view text, const SearchOptions& options, SearchTarget& target)
        : target_(target), backward_(options.backward && !options.pattern)
    {
        // A failed hex conversion or an empty text leaves both searchers null, so find() then
        // never matches.
        const std::optional<std::string> bytes = options.hex ? hexToBytes(text) : std::string(text);
        if (!bytes || bytes->empty())
            return;
        const std::string delimitors = settings().standarddelim.get();
        if (options.pattern) {
            pattern_ = std::make_unique<GrepSearch>(
                GrepSearch::compile(*bytes, GrepOptions{delimitors, !options.ignoreCase, options.wholeWords, false}));
            // Lets a long pattern search stop when the target is aborted. The lambda captures
            // this, and the Occurrences owns the searcher, so the capture cannot outlive it.
            pattern_->setAbortCheck([this] { return target_.aborted(); });
        } else {
            literal_ = std::make_unique<LiteralSearcher>(*bytes, LiteralSearcher::Options{options.ignoreCase, options.wholeWords, delimitors});
        }
    }

    bool backward() const { return backward_; }
    bool isPattern() const { return pattern_ != nullptr; }

    // The first match within [from, to) (the last one, backwards).
    std::optional<TextRange> find(TextBuffer& buffer, int slot, Position from, Position to)
    {
        // An empty range, such as a backward search starting at scope.start, matches nothing.
        if (from >= to)
            return std::nullopt;
        if (literal_) {
            const auto start = backward_ ? literal_->backward(buffer, slot, from, to) : literal_->forward(buffer, slot, from, to);
            if (!start)
                return std::nullopt;
            return TextRange{*start, *start + literal_->length()};
        }
        if (pattern_ && pattern_->valid()) {
            // The pattern search narrows start and end in place to the match found.
            Position start = from;
            Position end = to;
            if (pattern_->search(buffer, slot, start, end))
                return TextRange{start, end};
        }
        return std::nullopt;
    }

    // The texts of the groups of the last pattern match.
    std::vector<std::string> groups(TextBuffer& buffer, int slot) const
    {
        std::vector<std::string> texts;
        // A literal search has no groups, so the list is empty.
        if (!pattern_)
            return texts;
        for (const SubMatch& group : pattern_->subMatches())
            texts.push_back(group.matched() ? buffer.copyText(slot, group.start, group.end - group.start) : std::string());
        return texts;
    }

private:
    SearchTarget& target_;
    bool backward_;
    std::unique_ptr<LiteralSearcher> literal_;
    std::unique_ptr<GrepSearch> pattern_;
};

// The scope of a command: the marked block with "s" (when one is marked), else
// the whole buffer.
TextRange scopeOf(SearchTarget& target, const SearchOptions& options, Position size)
{
    TextRange scope{0, size};
    if (options.inBlock) {
        // The block is clamped into [0, size]. Without a block, or without "s", the scope is the
        // whole buffer.
        if (const auto block = target.block())
            scope = {std::clamp<Position>(block->start, 0, size), std::clamp<Position>(block->end, 0, size)};
    }
    return scope;
}

Position startOf(SearchTarget& target, const SearchOptions& options, bool repeat, TextRange scope, bool backward)
{
    // "From start" applies only to the first run and not to a repeat. Backward searches start at
    // the scope's end.
    if (options.fromStart && !repeat)
        return backward ? scope.end : scope.start;
    return std::clamp(target.cursor(), scope.start, scope.end);
}

}  // namespace

FindResult findText(SearchTarget& target, std::string_view text, const SearchOptions& options, bool repeat)
{
    Occurrences occurrences(text, options, target);
    TextBuffer& buffer = target.buffer();
    const TextRange scope = scopeOf(target, options, buffer.size());
    const Position start = startOf(target, options, repeat, scope, occurrences.backward());
    FindResult result;
    {
        ReadAccess access(buffer);
        // Backward searches look in [scope.start, start) and forward ones in [start, scope.end).
        std::optional<TextRange> match = occurrences.backward()
                                             ? occurrences.find(buffer, access.slot(), scope.start, start)
                                             : occurrences.find(buffer, access.slot(), start, scope.end);
        // Only forward literal searches wrap, retrying over the whole scope.
        if (!match && options.again && !occurrences.backward() && !occurrences.isPattern())
            match = occurrences.find(buffer, access.slot(), scope.start, scope.end);
        if (match) {
            result.found = true;
            result.match = *match;
            result.groups = occurrences.groups(buffer, access.slot());
        }
    }
    if (!result.found) {
        target.showMessage(lookupString(kStringNotFound));
        return result;
    }
    // Forward the cursor goes after the match and backward to its start, so a repeat searches
    // beyond this match.
    target.setCursor(occurrences.backward() ? result.match.start : result.match.end);
    target.markBlock(result.match);
    return result;
}

ReplaceResult replaceText(SearchTarget& target, std::string_view text, std::string_view replacement,
                          const SearchOptions& options, bool repeat, bool multiFile)
{
    Occurrences occurrences(text, options, target);
    // If the replacement's hex conversion fails, the loop never runs and zero replacements are
    // reported.
    const std::optional<std::string> replacementBytes =
        options.hex ? hexToBytes(replacement) : std::string(replacement);
    TextBuffer& buffer = target.buffer();
    ReplaceResult result;
    std::optional<Position> lastEnd;

    const bool backward = occurrences.backward();
    const bool wraps = options.again && !backward && !occurrences.isPattern();
    TextRange scope = scopeOf(target, options, buffer.size());
    Position position = startOf(target, options, repeat, scope, backward);

    buffer.startUndoBlock();
    {
        // Kept in an optional so it can be released and taken again around the question to the
        // user.
        std::optional<WriteAccess> access(std::in_place, buffer);
        bool asking = !options.noPrompt;
        // With neither "again" nor asking, the loop stops after the first replacement.
        bool goOn = options.again;
        // After the wrap the search runs from the scope's start up to the first
        // occurrence found before it, so that it ends where it began and never
        // meets text it inserted itself.
        bool wrapped = false;
        std::optional<Position> firstFound;

        while (replacementBytes && !target.aborted()) {
            // After the wrap the search ends at the first occurrence found before it.
            const Position limit = wrapped ? firstFound.value_or(scope.end) : scope.end;
            const std::optional<TextRange> match = backward ? occurrences.find(buffer, access->slot(), scope.start, position)
                                                            : occurrences.find(buffer, access->slot(), position, limit);
            if (!match) {
                if (!wraps || wrapped)
                    break;
                wrapped = true;
                // If nothing was found before the wrap, the limit becomes the scope's end, so the
                // whole scope is searched once.
                if (!firstFound)
                    firstFound = scope.end;
                position = scope.start;
                continue;
            }
            result.found = true;
            // Recorded only once, before the wrap.
            if (!wrapped && !firstFound)
                firstFound = match->start;
            // A pattern replacement is expanded with the groups of this match.
            const std::string inserted = occurrences.isPattern()
                                             ? expandReplacement(*replacementBytes, occurrences.groups(buffer, access->slot()))
                                             : *replacementBytes;
            const Position matchLength = match->end - match->start;
            // Where the search goes on when this occurrence is skipped; an empty
            // match steps on by one byte.
            Position next = backward ? match->start : match->end + (matchLength == 0 ? 1 : 0);

            bool replaceIt = true;
            if (asking) {
                // The matched text is copied before the access is released.
                const std::string found = buffer.copyText(access->slot(), match->start, matchLength);
                access.reset();  // the user looks at the text while it is asked
                target.setCursor(match->start);
                target.markBlock(*match);
                const int answer = target.askReplace({found, inserted, multiFile});
                access.emplace(buffer);
                // Without anyone to ask, the position of the unasked occurrence is returned and
                // the loop stops.
                if (answer == ReplaceAnswer::kNobodyToAsk) {
                    result.unasked = match->start;
                    break;
                }
                // Replacing in all files counts only when several files are involved. The answer
                // is handed back for the remaining files.
                if (answer == ReplaceAnswer::kReplaceAll || (multiFile && answer == ReplaceAnswer::kReplaceInAllFiles)) {
                    asking = false;
                    goOn = true;
                    if (answer == ReplaceAnswer::kReplaceInAllFiles)
                        result.filesAnswer = answer;
                } else if (answer == ReplaceAnswer::kSkip) {
                    replaceIt = false;
                } else if (answer != ReplaceAnswer::kReplace) {
                    if (multiFile && answer == ReplaceAnswer::kSkipFile)
                        result.filesAnswer = answer;
                    break;
                }
            }

            if (replaceIt) {
                // A text that would outgrow 32-bit positions is never cut short.
                if (static_cast<std::int64_t>(buffer.size()) - matchLength + static_cast<std::int64_t>(inserted.size()) >
                    std::numeric_limits<Position>::max())
                    break;
                // A replacement as long as the match, without line breaks, is
                // written over it in place: one change instead of two.
                if (static_cast<std::size_t>(matchLength) != inserted.size() ||
                    !buffer.overwriteText(access->slot(), match->start, inserted)) {
                    buffer.removeText(access->slot(), match->start, matchLength);
                    buffer.insertText(access->slot(), match->start, inserted);
                }
                // Keeps the limits on the same text: a 3-byte match replaced by 5 bytes gives
                // delta 2, so a scope end of 100 becomes 102.
                const auto delta = static_cast<Position>(inserted.size()) - matchLength;
                scope.end += delta;
                // Only after the wrap do replacements lie before firstFound, so only then does it
                // need shifting.
                if (wrapped)
                    *firstFound += delta;
                lastEnd = match->start + static_cast<Position>(inserted.size());
                if (!backward)
                    next = *lastEnd + (matchLength == 0 ? 1 : 0);
                if (++result.count % kProgressEvery == 0)
                    target.showMessage(formatString(kStringReplacementsSoFar, {result.count}));
            }
            position = next;
            if (!asking && !goOn)
                break;
        }
    }
    // Reached after the write access has been released at the end of the block above.
    buffer.endUndoBlock();
    // The cursor goes to the end of the last replacement, and stays put when nothing was replaced.
    if (lastEnd)
        target.setCursor(*lastEnd);
    // The final count is always shown, even when it is 0.
    target.showMessage(formatString(kStringReplacements, {result.count}));
    return result;
}

}  // namespace zav
