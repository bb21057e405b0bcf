#pragma once

#include "base/EventSemaphore.h"
#include "base/Thread.h"
#include "buffer/TextBuffer.h"

#include <cstddef>
#include <string>

namespace zav {

// Autosave: every autosave interval a copy of each modified buffer that belongs
// to a file goes into the autosave directory, so that unsaved work survives a
// crash. A copy holds exactly what a save would write (mark and encoding
// included), is written through an AtomicFile (a crash during autosave never
// leaves half a copy in place of the last whole one) and is private to the user
// (mode 0600). The file itself is never touched.
//
// A copy is named "Autosaved_" followed by the file name without its directory.
// When two open files share a file name, the first one to be copied keeps that
// name for the run and the other's copy is named after its whole path
// ("Autosaved_%2Fhome%2Fann%2Fb%2Fa.txt": '%' and '/' escaped), so neither
// overwrites the other. A buffer's copies are deleted when the buffer is
// destroyed; copies left by an earlier run are not this run's to delete.

// The thread that writes the copies. It reads the settings autosave,
// autosaveInterval (seconds, at least 1) and autosaveDirectory anew on every
// round.
class AutosaveThread : public Thread {
public:
    static constexpr std::size_t kStackSize = 16384;

    AutosaveThread() : Thread(kStackSize) {}

    // Ends the thread at its next wake-up (or at once when it sleeps).
    void stop() { stop_.set(); }

protected:
    void run() override;

private:
    EventSemaphore stop_;
};

// Starts the program's autosave thread (once; later calls do nothing). It runs
// until the process ends.
void startAutosave();

// One round: writes a copy of every modified buffer of the buffer registry that
// belongs to a file, when autosave is on. Returns the number of copies written.
int autosaveBuffers();

// Deletes the copies written of this buffer (a missing file is ignored). The
// buffer's destructor calls it.
void deleteAutosaveCopies(const TextBuffer& buffer);

}  // namespace zav
