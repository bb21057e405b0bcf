#pragma once

#include <cstddef>

namespace zav {

// Keeps deep evaluation from overflowing the stack. Script recursion has no limit of
// its own, and evaluations run on threads with stacks of very different sizes (the
// main thread, command-queue threads) and nest (a command may run another command
// string on the same thread), so the bound is the room left on the calling thread's
// stack rather than a count: evaluation goes deeper (a call, a global's definition)
// only while more than kReserve bytes, or half the stack if that is less, are left
// below the current frame. The reserve is for what may follow at the deepest point:
// the nesting within one body, which the parser bounds, and what a built-in command
// does (parse a module, show a message box).
class StackGuard {
public:
    static constexpr std::size_t kReserve = 256 * 1024;

    // True while the calling thread may go deeper.
    static bool hasRoom();
    // The bytes left on the calling thread's stack below the current frame, for
    // other deep walks (the pattern engine) to set their own bounds; SIZE_MAX when
    // the stack's extent is unknown.
    static std::size_t room();
};

}  // namespace zav
