/*
 * Keeps the main windows' state that lasts from one run to the next behind a single mutex: the
 * command history, the toolbar's rows, the splitter position and the collapsed flag. Any thread
 * can read or change the fields through the accessors. read and write move the whole record in one
 * fixed field order. registerMainWindowSection hooks both into the state file's section, and
 * mainWindowState gives the process-wide instance.
 */
#include "shell/MainWindowState.h"

#include <algorithm>

namespace zav {

namespace {

// A stored string takes at least its length and its zero byte.
constexpr std::size_t kMinimumStringSize = 5;

}  // namespace

bool MainWindowState::addCommand(std::string_view command)
{
    const std::lock_guard lock(mutex_);
    // Only the newest entry is compared, so a command can appear more than once further down: with
    // the history {"b", "a"}, adding "a" gives {"a", "b", "a"}.
    if (!history_.empty() && history_.front() == command)
        return false;
    history_.insert(history_.begin(), std::string(command));
    // Inserting comes before trimming, so with 20 commands stored a 21st pushes the oldest out and
    // the size stays at kHistoryLimit.
    if (history_.size() > kHistoryLimit)
        history_.pop_back();
    return true;
}

std::vector<std::string> MainWindowState::history() const
{
    const std::lock_guard lock(mutex_);
    // Answers a copy, so the caller can go through it without holding the lock.
    return history_;
}

int MainWindowState::toolbarRows() const
{
    const std::lock_guard lock(mutex_);
    return toolbarRows_;
}

void MainWindowState::setToolbarRows(int rows)
{
    const std::lock_guard lock(mutex_);
    // A value of 0 becomes 1, and 5 becomes 2.
    toolbarRows_ = std::clamp(rows, 1, 2);
}

int MainWindowState::splitterPosition() const
{
    const std::lock_guard lock(mutex_);
    return splitterPosition_;
}

bool MainWindowState::messagesCollapsed() const
{
    const std::lock_guard lock(mutex_);
    return messagesCollapsed_;
}

void MainWindowState::setSplitter(int position, bool collapsed)
{
    const std::lock_guard lock(mutex_);
    splitterPosition_ = position;
    messagesCollapsed_ = collapsed;
}

void MainWindowState::read(StateReader& in)
{
    const std::lock_guard lock(mutex_);
    int rows = toolbarRows_;
    if (!in.readInt32(rows))
        return;
    toolbarRows_ = std::clamp(rows, 1, 2);
    int count = 0;
    if (!in.readCount(count, kMinimumStringSize))
        return;
    // The strings are gathered locally, so a string that fails to read midway leaves history_ and
    // the later fields as they were.
    std::vector<std::string> history;
    for (int i = 0; i < count; ++i) {
        std::string command;
        if (!in.readString(command))
            return;
        // A file written by hand may hold more than the window keeps.
        if (history.size() < kHistoryLimit)
            history.push_back(std::move(command));
    }
    history_ = std::move(history);
    int position = splitterPosition_;
    if (!in.readInt32(position))
        return;
    // A negative stored position becomes 0.
    splitterPosition_ = std::max(0, position);
    int collapsed = 0;
    // Any nonzero value counts as collapsed.
    if (in.readInt32(collapsed))
        messagesCollapsed_ = collapsed != 0;
}

void MainWindowState::write(StateWriter& out) const
{
    const std::lock_guard lock(mutex_);
    // The order of the fields here must match the order read expects.
    out.writeInt32(toolbarRows_);
    out.writeInt32(static_cast<int>(history_.size()));
    for (const std::string& command : history_)
        out.writeString(command);
    out.writeInt32(splitterPosition_);
    out.writeInt32(messagesCollapsed_ ? 1 : 0);
}

MainWindowState& mainWindowState()
{
    static MainWindowState state;
    return state;
}

void registerMainWindowSection(StateFile& file, MainWindowState& state)
{
    // The lambdas hold the state by reference, so the state must outlive the file's use of the
    // section.
    file.setSection(
        StateSection::mainWindow, [&state](StateReader& in) { state.read(in); },
        [&state](StateWriter& out) { state.write(out); });
}

}  // namespace zav
