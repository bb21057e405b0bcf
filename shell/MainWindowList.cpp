#include "shell/MainWindowList.h"

#include <algorithm>

namespace zav {

void MainWindowList::add(MainWindow& window)
{
    if (contains(&window))
        return;
    windows_.push_back(&window);
    // Until a window gains the focus the first one serves, so that files opened at
    // start-up (or on a desktop that never activates it) have a window.
    if (!active_)
        active_ = &window;
}

void MainWindowList::remove(const MainWindow& window)
{
    std::erase(windows_, &window);
    if (active_ == &window)
        active_ = windows_.empty() ? nullptr : windows_.front();
}

void MainWindowList::activate(MainWindow& window)
{
    if (contains(&window))
        active_ = &window;
}

bool MainWindowList::contains(const MainWindow* window) const
{
    return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

MainWindowList& mainWindows()
{
    static MainWindowList list;
    return list;
}

}  // namespace zav
