#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace zav {

// The Z command string each menu id runs. Binding an id again replaces its
// command, for every entry that carries the id; bindings are never removed.
// Threads: scripts bind on command threads, menus look up on the window thread.
class IdCommandTable {
public:
    void bind(int id, std::string_view command);
    // The command bound to id, or nothing.
    std::optional<std::string> command(int id) const;

private:
    mutable std::mutex mutex_;
    std::map<int, std::string> commands_;
};

// The table of the main menus' ids and the one of the edit controls' pop-up menu.
IdCommandTable& mainMenuCommands();
IdCommandTable& popupMenuCommands();

}  // namespace zav
