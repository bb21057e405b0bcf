/*
 * Holds the "*messages*" buffer under this object's address for as long as the object lives. It
 * registers the collector's existing buffer when it can, and otherwise registers a new one. The
 * destructor releases every buffer held under this address.
 */
#include "shell/MessageBufferHold.h"

#include "buffer/BufferRegistry.h"
#include "script/ZErrorCollector.h"

#include <memory>

namespace zav {

namespace {

TextBuffer& holdMessageBuffer(const void* owner)
{
    TextBuffer* existing = findBuffer(ZErrorCollector::kBufferName);
    if (existing && registerBuffer(owner, *existing))
        return *existing;
    // This path also runs when an existing buffer was found but could not be registered.
    TextBuffer& made = registerBuffer(owner, std::make_unique<TextBuffer>(ZErrorCollector::kBufferName));
    made.notifyLoaded(false, false);
    return made;
}

}  // namespace

MessageBufferHold::MessageBufferHold() : buffer_(holdMessageBuffer(this)) {}

MessageBufferHold::~MessageBufferHold()
{
    releaseBuffers(this);
}

}  // namespace zav
