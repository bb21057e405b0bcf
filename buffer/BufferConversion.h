#pragma once

#include "buffer/TextBuffer.h"

#include <cstddef>

namespace zav {

// Converts the text already in the buffer from UTF-8 (encoding 1) or UTF-16
// (encoding 2) to editor bytes, piece by piece under the write lock, and gives
// the buffer that encoding, so that the next save writes the text back in it.
// A byte-order mark of that encoding at the start of the text is dropped (a
// file loaded without conversion keeps it). Any other encoding does nothing.
//
// The edits tell nobody (the view that asked resets itself) and the buffer is
// modified. Undo records of the old text would apply at wrong places in the
// new one, so the undo history is cleared. Characters that became '?' are
// reported to the user, after the lock is released; their count is returned.
// Call without holding the buffer's lock.
std::size_t convertFromUnicode(TextBuffer& buffer, int encoding);

}  // namespace zav
