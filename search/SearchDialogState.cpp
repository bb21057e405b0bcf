/*
 * Keeps the find and replace dialogs' flags and histories in one static SearchDialogState, and
 * saves them as two sections of the state file through reader and writer callbacks. Each history
 * is written as a count followed by at most kHistorySize strings. Every read function mirrors its
 * writer field for field, so the two orders must change together. A read that fails leaves the
 * field concerned as it was.
 */
#include "search/SearchDialogState.h"

#include "state/StateFile.h"
#include "state/StateReader.h"
#include "state/StateWriter.h"

#include <algorithm>

namespace zav {

namespace {

// A history entry takes at least its length field and its zero byte.
constexpr std::size_t kMinimumEntrySize = 5;

void writeHistory(StateWriter& out, const std::vector<std::string>& history)
{
    // The cap here matches historyCount, so the count written always equals the number of entries
    // that follow.
    for (std::size_t i = 0; i < std::min(history.size(), SearchDialogState::kHistorySize); ++i)
        out.writeString(history[i]);
}

int historyCount(const std::vector<std::string>& history)
{
    return static_cast<int>(std::min(history.size(), SearchDialogState::kHistorySize));
}

// Reads count entries; the history is replaced only when all of them could be read.
void readHistory(StateReader& in, int count, std::vector<std::string>& history)
{
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i) {
        std::string text;
        if (!in.readString(text))
            return;
        // Entries past kHistorySize are still read, which keeps the reader on the fields after
        // them, but they are dropped.
        if (entries.size() < SearchDialogState::kHistorySize)
            entries.push_back(std::move(text));
    }
    history = std::move(entries);
}

void readFlag(StateReader& in, bool& flag)
{
    int value = 0;
    if (in.readInt32(value))
        flag = value != 0;
}

}  // namespace

void SearchDialogState::remember(std::vector<std::string>& history, std::string text)
{
    // A repeated text moves to the front instead of appearing twice: {"b", "a"} with "a" becomes
    // {"a", "b"}.
    std::erase(history, text);
    history.insert(history.begin(), std::move(text));
    if (history.size() > kHistorySize)
        history.resize(kHistorySize);
}

void writeSearchSection(StateWriter& out, const SearchDialogState& state)
{
    for (const bool flag : {state.used, state.fromStart, state.forward, state.selectionOnly, state.caseSensitive,
                            state.wholeWords, state.pattern, state.inOpenFiles, state.recursive})
        out.writeInt32(flag ? 1 : 0);
    // The search history's count comes before the hex and wrap flags and its entries after them;
    // readSearchSection reads them in the same order.
    out.writeInt32(historyCount(state.searchHistory));
    out.writeInt32(state.hex ? 1 : 0);
    out.writeInt32(state.wrap ? 1 : 0);
    writeHistory(out, state.searchHistory);
    out.writeInt32(historyCount(state.fileHistory));
    writeHistory(out, state.fileHistory);
    out.writeInt32(historyCount(state.pathHistory));
    writeHistory(out, state.pathHistory);
}

void readSearchSection(StateReader& in, SearchDialogState& state)
{
    for (bool* flag : {&state.used, &state.fromStart, &state.forward, &state.selectionOnly, &state.caseSensitive,
                       &state.wholeWords, &state.pattern, &state.inOpenFiles, &state.recursive})
        readFlag(in, *flag);
    int searchCount = 0;
    // A count that readCount rejects ends the section here and leaves the remaining fields
    // untouched.
    if (!in.readCount(searchCount, kMinimumEntrySize))
        return;
    readFlag(in, state.hex);
    readFlag(in, state.wrap);
    readHistory(in, searchCount, state.searchHistory);
    for (std::vector<std::string>* history : {&state.fileHistory, &state.pathHistory}) {
        int count = 0;
        if (!in.readCount(count, kMinimumEntrySize))
            return;
        readHistory(in, count, *history);
    }
}

void writeReplaceSection(StateWriter& out, const SearchDialogState& state)
{
    out.writeInt32(state.replaceReserved);
    out.writeInt32(state.promptOnReplace ? 1 : 0);
    out.writeInt32(state.replaceAll ? 1 : 0);
    out.writeInt32(historyCount(state.replaceHistory));
    writeHistory(out, state.replaceHistory);
}

void readReplaceSection(StateReader& in, SearchDialogState& state)
{
    in.readInt32(state.replaceReserved);
    readFlag(in, state.promptOnReplace);
    readFlag(in, state.replaceAll);
    int count = 0;
    if (in.readCount(count, kMinimumEntrySize))
        readHistory(in, count, state.replaceHistory);
}

SearchDialogState& searchDialogState()
{
    static SearchDialogState state;
    return state;
}

void registerSearchSections(StateFile& file, SearchDialogState& state)
{
    // The callbacks hold state by reference, so it must live as long as the file may call them.
    file.setSection(
        StateSection::search, [&state](StateReader& in) { readSearchSection(in, state); },
        [&state](StateWriter& out) { writeSearchSection(out, state); });
    file.setSection(
        StateSection::replace, [&state](StateReader& in) { readReplaceSection(in, state); },
        [&state](StateWriter& out) { writeReplaceSection(out, state); });
}

}  // namespace zav

