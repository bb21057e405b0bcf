#include "shell/LoadProgress.h"

#include "view/InfoBar.h"

#include <deque>

namespace zav {

LoadProgress& LoadProgress::attach(InfoBar& bar)
{
    // One small relay per main window ever made; a deque never moves them.
    static std::mutex mutex;
    static std::deque<LoadProgress> relays;
    const std::lock_guard lock(mutex);
    return relays.emplace_back(bar);
}

void LoadProgress::detach()
{
    const std::lock_guard lock(mutex_);
    bar_ = nullptr;
}

void LoadProgress::setMessage(std::string_view text)
{
    const std::lock_guard lock(mutex_);
    if (bar_)
        bar_->setMessage(text);
}

void LoadProgress::clearMessage()
{
    const std::lock_guard lock(mutex_);
    if (bar_)
        bar_->clearMessage();
}

}  // namespace zav
