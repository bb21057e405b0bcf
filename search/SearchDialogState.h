#pragma once

#include <string>
#include <vector>

namespace zav {

class StateFile;
class StateReader;
class StateWriter;

// What the search and replace dialogs keep from one use to the next and from one
// run to the next: the histories of texts (most recent first) and the check boxes.
// Used on the user-interface thread only.
struct SearchDialogState {
    static constexpr std::size_t kHistorySize = 9;

    std::vector<std::string> searchHistory;   // entry 0 is the current search text
    std::vector<std::string> replaceHistory;
    std::vector<std::string> fileHistory;     // file-name patterns of multi-file searches
    std::vector<std::string> pathHistory;     // their directories

    bool used = false;  // a dialog has run a search
    bool fromStart = false;
    bool forward = true;
    bool selectionOnly = false;
    bool caseSensitive = true;
    bool wholeWords = false;
    bool pattern = false;
    bool inOpenFiles = false;
    bool recursive = false;
    bool hex = false;
    bool wrap = true;
    bool promptOnReplace = true;
    bool replaceAll = false;
    int replaceReserved = 0;  // a field of the replace record kept as it was read

    // Puts text at the front of a history, dropping an equal older entry and
    // anything beyond kHistorySize.
    static void remember(std::vector<std::string>& history, std::string text);
};

// The records of the sections "SEARCH005" and "REPLACE004". A reader keeps every
// field it cannot read at its value; histories keep at most kHistorySize entries.
void writeSearchSection(StateWriter& out, const SearchDialogState& state);
void readSearchSection(StateReader& in, SearchDialogState& state);
void writeReplaceSection(StateWriter& out, const SearchDialogState& state);
void readReplaceSection(StateReader& in, SearchDialogState& state);

// The process's dialog state.
SearchDialogState& searchDialogState();
// Makes the state file read and write the two sections of this state; called at
// start-up before the state file is loaded.
void registerSearchSections(StateFile& file, SearchDialogState& state = searchDialogState());

}  // namespace zav
