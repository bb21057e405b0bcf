/*
 * Collects what a view asks of its window without drawing anything: repaint requests are recorded,
 * when recording is on, for callers to take; command strings are queued for later; and
 * screen-update suspensions are counted. One mutex guards these lists, the current view and the
 * executor. runPending drains the queue through the executor.
 */
#include "view/HeadlessHolder.h"

#include "script/CommandString.h"
#include "script/FunctionTable.h"

#include <cctype>
#include <utility>

namespace zav {

// Takes the leading run of letters, digits and underscores as the function name, so
// "viewChanged(1);" is looked up as viewChanged.
bool hookIsDefined(std::string_view text)
{
    std::size_t end = 0;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
        ++end;
    return functionTable().lookUpFunction(text.substr(0, end)) != nullptr;
}

void HeadlessHolder::setCurrentView(View* view)
{
    const std::lock_guard lock(mutex_);
    current_ = view;
}

void HeadlessHolder::setExecutor(ZCommandExecutor* executor)
{
    const std::lock_guard lock(mutex_);
    executor_ = executor;
}

View* HeadlessHolder::currentView() const
{
    const std::lock_guard lock(mutex_);
    return current_;
}

void HeadlessHolder::repaintRange(View&, int, Position from, Position to)
{
    if (!recordRepaints_)
        return;
    const std::lock_guard lock(mutex_);
    repaints_.push_back({Repaint::Kind::range, from, to});
}

void HeadlessHolder::repaintFrom(View&, int, Position from, Position to)
{
    if (!recordRepaints_)
        return;
    const std::lock_guard lock(mutex_);
    repaints_.push_back({Repaint::Kind::from, from, to});
}

void HeadlessHolder::refresh(bool)
{
    if (!recordRepaints_)
        return;
    const std::lock_guard lock(mutex_);
    repaints_.push_back({Repaint::Kind::refresh, 0, 0});
}

void HeadlessHolder::executeCommand(std::string_view text)
{
    const std::lock_guard lock(mutex_);
    pending_.emplace_back(text);
}

void HeadlessHolder::setScreenUpdate(bool active)
{
    const std::lock_guard lock(mutex_);
    // Suspensions nest: off, off, on leaves one outstanding, so updates stay off; an extra on at
    // zero is ignored.
    if (active) {
        if (suspended_ > 0)
            --suspended_;
    } else {
        ++suspended_;
    }
}

int HeadlessHolder::getScreenUpdate() const
{
    const std::lock_guard lock(mutex_);
    return suspended_ == 0 ? 1 : 0;
}

bool HeadlessHolder::isScreenUpdateOn() const
{
    const std::lock_guard lock(mutex_);
    return suspended_ == 0;
}

std::vector<HeadlessHolder::Repaint> HeadlessHolder::takeRepaints()
{
    const std::lock_guard lock(mutex_);
    return std::exchange(repaints_, {});
}

std::vector<std::string> HeadlessHolder::takePending()
{
    const std::lock_guard lock(mutex_);
    std::vector<std::string> texts(pending_.begin(), pending_.end());
    pending_.clear();
    return texts;
}

void HeadlessHolder::runPending()
{
    // The bound stops hooks that keep queueing hooks; anything left after kMaxPendingRuns stays
    // queued.
    for (std::size_t runs = 0; runs < kMaxPendingRuns; ++runs) {
        std::string text;
        ZCommandExecutor* executor = nullptr;
        {
            const std::lock_guard lock(mutex_);
            if (pending_.empty())
                return;
            // Each text is popped under the lock but run outside it, so a hook may queue more
            // hooks without deadlocking.
            text = std::move(pending_.front());
            pending_.pop_front();
            executor = executor_;
        }
        // A hook with no defined function is dropped silently.
        if (executor && hookIsDefined(text))
            executeCommandString(*executor, text);
    }
}

}  // namespace zav
