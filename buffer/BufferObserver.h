#pragma once

#include "base/AObject.h"
#include "buffer/Position.h"

namespace zav {

class TextBuffer;

// Learns of changes to a buffer's text and state. Views and the message window
// sit in a buffer's views list, view windows in its windows list. inserted,
// deleted and overwritten arrive on the writer's thread while it still holds the
// write lock, so they may read the buffer through the writer's slot (the one
// they are given, or charAt without a slot).
class BufferObserver : public virtual AObject {
public:
    virtual void inserted(TextBuffer& /*buffer*/, int /*slot*/, Position /*position*/, Position /*length*/,
                          Position /*newlines*/)
    {
    }
    virtual void deleted(TextBuffer& /*buffer*/, int /*slot*/, Position /*position*/, Position /*length*/,
                         Position /*newlines*/)
    {
    }
    // length bytes at position were written over by as many others, none of
    // them a line break: every position and line stays where it was, only what
    // those bytes show changed.
    virtual void overwritten(TextBuffer& /*buffer*/, int /*slot*/, Position /*position*/, Position /*length*/) {}
    // The modified flag changed (views list only).
    virtual void modifiedChanged(bool /*modified*/) {}
    // The buffer was saved under a new name (views list only).
    virtual void nameChanged() {}
    // A writer left the buffer (windows list only): deferred painting may go on.
    virtual void writeFinished() {}
};

}  // namespace zav
