#pragma once

#include <vector>

namespace zav {

class MainWindow;

// Every main window in the order they were made, and the active one: the one
// that most recently gained the focus, or the first one made until one did (none
// before the first exists). When the active window leaves, the first one left
// becomes active. User-interface thread.
class MainWindowList {
public:
    void add(MainWindow& window);
    void remove(const MainWindow& window);
    void activate(MainWindow& window);

    MainWindow* active() const { return active_; }
    const std::vector<MainWindow*>& windows() const { return windows_; }
    bool empty() const { return windows_.empty(); }
    bool contains(const MainWindow* window) const;

private:
    std::vector<MainWindow*> windows_;
    MainWindow* active_ = nullptr;
};

// The process's main windows.
MainWindowList& mainWindows();

}  // namespace zav
