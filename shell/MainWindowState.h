#pragma once

#include "state/StateFile.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

// What the main windows keep from one run to the next, in the state file's
// "MAINWINDOW003" record (integers 32-bit little-endian, in this order): the
// toolbar's rows, the command history (its count, then each string newest first
// as its length, its bytes and a zero byte), the splitter's last open position and
// whether the message window was collapsed.
//
// The command history holds at most kHistoryLimit strings, newest first; a string
// equal to the newest is not added again. Any thread.
class MainWindowState {
public:
    static constexpr int kHistoryLimit = 20;
    static constexpr int kDefaultToolbarRows = 1;
    static constexpr int kDefaultSplitterPosition = 150;

    // Puts the command at the front unless it equals the newest; answers whether it
    // was added (the oldest goes when the history was full).
    bool addCommand(std::string_view command);
    std::vector<std::string> history() const;

    int toolbarRows() const;
    void setToolbarRows(int rows);
    int splitterPosition() const;
    bool messagesCollapsed() const;
    void setSplitter(int position, bool collapsed);

    // Reads the record; a field that cannot be read and every later one keep their
    // values. A damaged count reads no history.
    void read(StateReader& in);
    void write(StateWriter& out) const;

private:
    mutable std::mutex mutex_;
    int toolbarRows_ = kDefaultToolbarRows;
    std::vector<std::string> history_;  // newest first
    int splitterPosition_ = kDefaultSplitterPosition;
    bool messagesCollapsed_ = false;
};

// The process's main-window state.
MainWindowState& mainWindowState();

// Makes the state the owner of the "MAINWINDOW003" section of the file.
void registerMainWindowSection(StateFile& file, MainWindowState& state = mainWindowState());

}  // namespace zav
