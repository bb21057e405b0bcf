#pragma once

#include "platform/OutputFile.h"
#include "buffer/TextBuffer.h"

#include <functional>
#include <string>
#include <string_view>

namespace zav {

// Saving a buffer to its file.
//
// saveBuffer writes the buffer's text to the file its name gives, in the
// buffer's encoding (the byte-order mark first, then every block converted). The
// file is replaced whole by a new one (AtomicFile) when that keeps everything it
// is; when it would not (other hard links, a directory the user may not write,
// an owner or group a new file could not get, access lists or extended
// attributes) it is rewritten in place (InPlaceFile) after its old bytes were
// copied and synced. On any failure the file on disk holds its old text, the
// buffer stays modified and the FileError code comes back (kCannotOpen when the
// file cannot be created, may not be written or its old bytes cannot be kept
// safe, kCannotWrite when writing or replacing it failed). With the backupfiles
// setting on, the old file is first copied to its backup name (a failed copy
// does not stop the save; a made one is the in-place rewrite's safe copy).
//
// A buffer loaded only in part (TextBuffer::partlyLoaded) would cut its file
// short: the user is asked first, with how much would be lost, and unless the
// answer is yes nothing is written and kCancelled comes back.
//
// On success the buffer is unmodified and its undo history marks the saved
// point, unless the text was edited while it was being written; it takes the
// file's new time, and the syntax-check hook runs. The text is read under a read
// slot, so painting and autosave go on meanwhile. Call without holding a read
// slot of the buffer.
int saveBuffer(TextBuffer& buffer);

// Saves the buffer under a new name (made a full path) and encoding. On success
// the buffer keeps them and its views hear nameChanged; on failure it gets its
// old name and encoding back. Returns the FileError code. Only a save over the
// file a partly loaded buffer came from asks first; a save elsewhere holds the
// whole buffer, which is then no longer partly loaded.
int saveBufferAs(TextBuffer& buffer, std::string_view fileName, int encoding);

// The backup copy's name: the name with the extension of its file name cut off
// (from the last '.' that is not its first character), then ".BAK". A name
// without an extension gets ".BAK" appended.
std::string backupName(std::string_view fileName);

// Writes the buffer's mark and text in its encoding. Under a read slot.
bool writeEncodedText(TextBuffer& buffer, platform::OutputFile& file);

// Runs after every successful save, on the saving thread, with the saved buffer:
// the controls showing it choose their syntax again from its (maybe new) name.
// An empty function removes the hook.
void setSyntaxCheckHook(std::function<void(TextBuffer&)> hook);

}  // namespace zav
