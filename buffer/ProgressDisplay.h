#pragma once

#include <string_view>

namespace zav {

// Where a load shows its progress ("Loading 40%"): the message field of the
// frame's information bar, which implements this.
//
// The loader calls it on its own thread while it holds the buffer's write lock,
// so an implementation must not wait for the user-interface thread (which may
// be waiting for that lock to paint): it posts the text there and returns. It
// must outlive the loads it is given to.
class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;

    virtual void setMessage(std::string_view text) = 0;
    virtual void clearMessage() = 0;
};

}  // namespace zav
