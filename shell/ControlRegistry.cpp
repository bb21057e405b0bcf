/*
 * Keeps the open edit controls with their main windows under one mutex, newest or most recently
 * activated first, together with one capture target per control through which captured output
 * reaches that control's current view. add and remove keep the list and the capture targets in
 * step; every reader copies entries out under the lock, so no caller holds a reference into the
 * list.
 */
#include "shell/ControlRegistry.h"

#include "buffer/TextBuffer.h"
#include "platform/Paths.h"
#include "toolkit/WindowRegistry.h"
#include "view/CaptureTargetRegistration.h"
#include "editwindow/EditControl.h"
#include "editwindow/ViewWindow.h"

#include <algorithm>

namespace zav {

ControlRegistry::ControlRegistry() = default;

ControlRegistry::~ControlRegistry() = default;

int ControlRegistry::add(MainWindow& frame, EditControl& control)
{
    // The entry's identifier is the one the control already carries, and add answers it unchanged.
    const int id = control.controlId();
    // Captured output moves the cursor; the window brings it on screen on its thread.
    auto target = std::make_unique<CaptureTargetRegistration>(
        id, [&control] { return control.currentView(); },
        [&control] {
            WindowRegistry::carry(
                control, [](Window& window) { static_cast<EditControl&>(window).viewWindow().makeCursorVisible(); },
                false);
        });
    const std::lock_guard lock(mutex_);
    // Inserting at the front keeps the newest-first order that at() and findByName rely on.
    entries_.insert(entries_.begin(), ControlEntry{&frame, &control, id});
    captureTargets_[&control] = std::move(target);
    return id;
}

void ControlRegistry::remove(const EditControl& control)
{
    std::unique_ptr<CaptureTargetRegistration> target;
    {
        const std::lock_guard lock(mutex_);
        std::erase_if(entries_, [&](const ControlEntry& entry) { return entry.control == &control; });
        if (const auto found = captureTargets_.find(&control); found != captureTargets_.end()) {
            target = std::move(found->second);
            captureTargets_.erase(found);
        }
    }
    // Closed outside the lock: closing waits for an insertion under way.
    target.reset();
}

void ControlRegistry::moveToFront(const EditControl& control)
{
    const std::lock_guard lock(mutex_);
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const ControlEntry& e) { return e.control == &control; });
    // rotate moves only the found entry to the front and keeps the others in order: A B C D with C
    // activated becomes C A B D.
    if (found != entries_.end())
        std::rotate(entries_.begin(), found, found + 1);
}

std::vector<ControlEntry> ControlRegistry::entries() const
{
    const std::lock_guard lock(mutex_);
    return entries_;
}

std::size_t ControlRegistry::size() const
{
    const std::lock_guard lock(mutex_);
    return entries_.size();
}

std::optional<ControlEntry> ControlRegistry::at(std::size_t position) const
{
    const std::lock_guard lock(mutex_);
    if (position >= entries_.size())
        return std::nullopt;
    return entries_[position];
}

std::optional<ControlEntry> ControlRegistry::find(int id) const
{
    const std::lock_guard lock(mutex_);
    for (const ControlEntry& entry : entries_) {
        if (entry.id == id)
            return entry;
    }
    return std::nullopt;
}

std::optional<ControlEntry> ControlRegistry::find(const EditControl& control) const
{
    const std::lock_guard lock(mutex_);
    for (const ControlEntry& entry : entries_) {
        if (entry.control == &control)
            return entry;
    }
    return std::nullopt;
}

std::optional<ControlEntry> ControlRegistry::findByName(std::string_view name) const
{
    // The full path is worked out before the lock is taken; names starting with '*', such as
    // "*messages*", are compared unchanged.
    const std::string wanted = name.starts_with('*') ? std::string(name) : platform::fullPath(name);
    const std::lock_guard lock(mutex_);
    for (const ControlEntry& entry : entries_) {
        // Scanning from the front makes the newest of several controls on one buffer win.
        if (bufferNameOf(*entry.control) == wanted)
            return entry;
    }
    return std::nullopt;
}

ControlRegistry& controlRegistry()
{
    static ControlRegistry registry;
    return registry;
}

std::string bufferNameOf(const EditControl& control) { return control.buffer().name(); }

}  // namespace zav
