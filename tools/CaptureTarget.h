#pragma once

#include <string_view>

namespace zav {

// Where the output of a launched program goes as it arrives: an edit control
// inserts it at its cursor. The capture thread calls it, never the thread that owns
// the target, so an implementation guards itself against being closed meanwhile.
class CaptureTarget {
public:
    CaptureTarget() = default;
    CaptureTarget(const CaptureTarget&) = delete;
    CaptureTarget& operator=(const CaptureTarget&) = delete;
    virtual ~CaptureTarget() = default;

    // Inserts one chunk of output, byte for byte (it may hold any byte, zero
    // included, and may end in the middle of a line). False when the target has been
    // closed: it then gets nothing more.
    virtual bool insertCaptured(std::string_view bytes) = 0;
};

}  // namespace zav
