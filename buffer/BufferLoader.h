#pragma once

#include "base/Thread.h"
#include "buffer/AnsiConverter.h"
#include "buffer/ProgressDisplay.h"
#include "buffer/TextBuffer.h"
#include "platform/FileDescriptor.h"

#include <cstddef>
#include <optional>
#include <string>

namespace zav {

// Moves a file's bytes into a buffer: on a thread of its own when the editor
// opens or reloads a file, or on the calling thread for a one-off visit.
//
// The file's first kChunkSize bytes are read on their own. A byte-order mark
// among them makes it a UTF-8 or UTF-16 file, which is converted to editor bytes
// (after asking the user when the askBeforeConverting setting is on; answered
// "no", the raw bytes are kept, mark and all). The rest of a file taken as it
// is goes straight from the file into the blocks' memory (TextBuffer's appending
// in place); a converted file goes in chunks of kChunkSize bytes. The text goes
// to the end without undo records; then the undo history is cleared, the buffer is
// unmodified, takes the encoding and the file's time, and its load observers
// hear loaded() with whether a line is longer than TextBuffer::kLongLine.
//
// The buffer's write lock is held from the first insertion to the end, not while
// the user is asked. After the lock is released the user is told, through the
// user interface, of characters that became '?' and of a file that exists but
// could not be opened or read to its end.
//
// Failures: a file that cannot be opened loads as an empty text (error code
// kCannotOpen; on a reload the text stays as it was). A failed read ends the
// load with what was read so far (kCannotRead), as does a text too large for a
// buffer.
class BufferLoader : public Thread {
public:
    static constexpr std::size_t kStackSize = 16384;
    static constexpr std::size_t kChunkSize = 5164;

    enum class Kind {
        open,    // opening a file: nobody is told of the insertions; progress is shown
        reload,  // the same for a buffer whose file changed on disk: its old text goes first
        visit,   // a one-off visit by a multiple-file operation: views are told of the insertions
    };

    // Opens the file for reading. A buffer held by the buffer registry stays
    // alive until the loader is destroyed, even when its controls close.
    BufferLoader(TextBuffer& buffer, std::string fileName, ProgressDisplay* progress, Kind kind = Kind::open);
    ~BufferLoader() override;

    // Loads on the calling thread (the loader's own thread runs the same).
    void load();

    // FileError code: kNone, kCannotOpen or kCannotRead.
    int errorCode() const { return errorCode_; }
    // Characters that became '?' in the conversion.
    std::size_t replacedCharacters() const { return replaced_; }

protected:
    void run() override { load(); }

private:
    struct Run;

    // Fills the memory as far as the file goes; a read error ends the file.
    std::size_t readInto(char* data, std::size_t size);
    // How the first chunk is to be taken: raw, or converted from its mark's
    // encoding (the user may say no).
    std::optional<AnsiConverter> chooseConversion(std::string_view firstChunk);
    // Copies text to the end of the buffer; false when the buffer cannot hold it.
    bool append(Run& run, std::string_view text);
    // The rest of a file in a Unicode encoding: chunk by chunk, converted,
    // starting with the piece read first (its mark stripped).
    void convertRest(Run& run, AnsiConverter& converter, std::string_view piece, char* chunk);
    // The rest of a file taken as it is: read straight into the blocks' memory.
    void readRest(Run& run);
    void showProgress(Run& run);
    void tellUser() const;

    TextBuffer& buffer_;
    const std::string fileName_;
    ProgressDisplay* const progress_;
    const Kind kind_;
    const bool keepsBuffer_;

    platform::FileDescriptor file_;
    int openError_ = 0;  // errno of a failed open
    long long fileSize_ = 0;
    int errorCode_ = 0;
    std::size_t replaced_ = 0;
};

// Starts a loader for the buffer on a thread of its own, which deletes it when
// done; when no thread can be made, the load runs on the calling thread.
void startBufferLoader(TextBuffer& buffer, std::string fileName, ProgressDisplay* progress, bool reload);

// Tells the user that count characters of the named file became '?'.
void reportReplacedCharacters(const std::string& fileName, std::size_t count);

}  // namespace zav
