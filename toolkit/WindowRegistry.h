#pragma once

#include <cstdint>
#include <functional>

class QWidget;

namespace zav {

class Window;

// The windows alive on the user-interface thread, each with a serial number that is
// never reused, so that work carried over from another thread can tell whether its
// window still exists (and is not a new window at the same address).
class WindowRegistry {
public:
    static std::uint64_t newSerial();
    static void add(Window& window);
    static void remove(const Window& window);
    // The window when it is still the one with this serial (user-interface thread).
    static Window* find(Window* window, std::uint64_t serial);
    // The window whose outer or client widget this is, or nullptr (user-interface
    // thread).
    static Window* windowFor(const QWidget* widget);

    // Runs fn with the window on the user-interface thread: at once there; otherwise
    // sent (waited for) or posted. Skipped when the window is gone by then.
    static void carry(Window& window, std::function<void(Window&)> fn, bool wait);
};

}  // namespace zav
