#pragma once

// The state file zav.prp: the user's history and options from one run to the next,
// as a sequence of named, versioned sections, each owned by one part of the editor.
//
// Interface for the owners of sections:
//   stateFile().setSection(StateSection::search, reader, writer)
// registers an owner's reader and writer before the file is loaded at start-up.
// The reader is called only when the file holds the section under exactly its
// name (version included), positioned at the record; it reads the record field by
// field from the StateReader, which keeps everything it could not read at its
// default. The writer writes the record after the header the container has
// written; the container ends the section after it (a writer may end the counted
// length earlier with StateWriter::endOpenSection). The sections are always read
// and written in the fixed order of StateSection; a section without an owner is
// not written, and skipped by its stored length when a file holds it.
//
// Start-up and shutdown (on the user-interface thread):
//   stateFile().load(userDirectory + "zav.prp")   false: no file, defaults stay
//   stateFile().save(userDirectory + "zav.prp")   false: not written
// The process's StateFile comes with the "GLOBALS002" section of the editor
// settings in place.

#include "state/StateReader.h"
#include "state/StateWriter.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zav {

inline constexpr std::string_view kStateFileName = "zav.prp";

// The sections, in the order in which they are written and read.
enum class StateSection {
    printerGraphics,  // printer drawing settings
    search,           // search history and options
    replace,          // replace history and options
    printDialog,      // print dialog settings
    print,            // page layout settings
    mainMenu,         // recent files and menu state
    globals,          // editor settings
    mainWindow,       // main window state
};

inline constexpr std::size_t kStateSectionCount = 8;

// Section names: a base name and a three-digit version.
inline constexpr std::array<std::string_view, kStateSectionCount> kStateSectionNames = {
    "PRNGRAPH001", "SEARCH005", "REPLACE004", "PRINTDLG001",
    "PRINT001",    "MAINMENU001", "GLOBALS002", "MAINWINDOW003",
};

constexpr std::string_view stateSectionName(StateSection section)
{
    return kStateSectionNames[static_cast<std::size_t>(section)];
}

class StateFile {
public:
    using Reader = std::function<void(StateReader&)>;
    using Writer = std::function<void(StateWriter&)>;

    // A state file larger than this is not one the editor wrote; it is ignored.
    static constexpr std::size_t kMaximumFileSize = 64 * 1024 * 1024;

    // Registers (or replaces) the owner of a section; empty functions remove it.
    void setSection(StateSection section, Reader reader, Writer writer);

    // Reads the file and hands each section to its owner; false when the file
    // cannot be read (the settings keep their values).
    bool load(const std::string& path) const;
    // Hands the sections in bytes to their owners.
    void read(std::string_view bytes) const;

    // The bytes of the sections of every registered owner.
    std::string write() const;
    // Writes the file in one step (a temporary file renamed over it); false when it
    // cannot be written, and the old file is then left as it was.
    bool save(const std::string& path) const;

private:
    struct Owner {
        Reader reader;
        Writer writer;
    };
    std::array<Owner, kStateSectionCount> owners_;
};

// The process's state file, with the editor settings' section registered.
StateFile& stateFile();

}  // namespace zav
