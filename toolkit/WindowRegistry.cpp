/*
 * Keeps a map from each live window's address to its serial, filled by add and emptied by remove.
 * find uses that map to refuse an address that now holds another window. carry relies on find so
 * that work sent from other threads reaches only the window it was made for.
 */
#include "toolkit/WindowRegistry.h"

#include "toolkit/RequestQueue.h"
#include "toolkit/Toolkit.h"
#include "toolkit/Window.h"

#include <atomic>
#include <unordered_map>

namespace zav {

namespace {

std::atomic<std::uint64_t> lastSerial{0};
// User-interface thread only.
std::unordered_map<const Window*, std::uint64_t> alive;

}  // namespace

std::uint64_t WindowRegistry::newSerial()
{
    // fetch_add returns the old value, so the first serial is 1 and 0 is never handed out; relaxed
    // ordering still gives every caller a distinct value.
    return lastSerial.fetch_add(1, std::memory_order_relaxed) + 1;
}

void WindowRegistry::add(Window& window)
{
    alive[&window] = window.serial_;
}

void WindowRegistry::remove(const Window& window)
{
    alive.erase(&window);
}

Window* WindowRegistry::windowFor(const QWidget* widget)
{
    // A linear search over every live window; a null widget matches none of them.
    for (const auto& [window, serial] : alive) {
        if (widget && (window->outerHandle() == widget || window->clientHandle() == widget))
            return const_cast<Window*>(window);
    }
    return nullptr;
}

Window* WindowRegistry::find(Window* window, std::uint64_t serial)
{
    const auto found = alive.find(window);
    // A window freed and replaced by another at the same address carries a newer serial, so this
    // yields nullptr.
    return found != alive.end() && found->second == serial ? window : nullptr;
}

void WindowRegistry::carry(Window& window, std::function<void(Window&)> fn, bool wait)
{
    if (onUserInterfaceThread()) {
        fn(window);
        return;
    }
    // The caller knows the window exists now; by the time the request runs on the
    // user-interface thread it may be gone.
    auto request = [target = &window, serial = window.serial_, fn = std::move(fn)] {
        // This runs on the user-interface thread, the only thread that may read the map.
        if (Window* live = find(target, serial))
            fn(*live);
    };
    if (wait)
        Toolkit::instance().requests().send(request);
    else
        Toolkit::instance().requests().post(std::move(request));
}

}  // namespace zav
