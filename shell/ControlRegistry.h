#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

class EditControl;
class MainWindow;

// One open edit control and the main window that holds it.
struct ControlEntry {
    MainWindow* frame = nullptr;
    EditControl* control = nullptr;
    int id = -1;
};

// Every open edit control with its main window, the most recently opened (or
// activated) first: what getWindowCount, getWindowId and getWindowFilename number,
// and where commands find a control by its identifier or its file.
//
// Entries are added and removed on the user-interface thread; any thread may read
// them. A control found here may close at any moment afterwards: other threads use
// what they find only through requests that run on the user-interface thread,
// which look it up again.
class ControlRegistry {
public:
    // Inserts the control at the front under a new identifier, which it answers.
    int add(MainWindow& frame, EditControl& control);
    void remove(const EditControl& control);
    // Moves the control's entry to the front (it was activated).
    void moveToFront(const EditControl& control);

    std::vector<ControlEntry> entries() const;
    std::size_t size() const;
    std::optional<ControlEntry> at(std::size_t position) const;
    std::optional<ControlEntry> find(int id) const;
    std::optional<ControlEntry> find(const EditControl& control) const;
    // The newest control whose buffer has this name: a name beginning with '*' is
    // compared as it stands, any other as a full path. File names on Linux differ
    // by letter case, so the comparison is byte for byte.
    std::optional<ControlEntry> findByName(std::string_view name) const;

private:
    mutable std::mutex mutex_;
    std::vector<ControlEntry> entries_;  // newest first
    int nextId_ = 0;
};

// The process's control registry.
ControlRegistry& controlRegistry();

// The name of the buffer a control shows.
std::string bufferNameOf(const EditControl& control);

}  // namespace zav
