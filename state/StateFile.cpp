/*
 * Ties section owners to the file's bytes. setSection fills one reader/writer slot per
 * StateSection, read offers the data to each slot in enum order, and write emits a header, a
 * record and a closing length for each slot with a writer.
 */
#include "state/StateFile.h"

#include "state/EditorSettings.h"
#include "platform/FileContents.h"
#include "state/GlobalsSection.h"

namespace zav {

void StateFile::setSection(StateSection section, Reader reader, Writer writer)
{
    owners_[static_cast<std::size_t>(section)] = {std::move(reader), std::move(writer)};
}

bool StateFile::load(const std::string& path) const
{
    const auto bytes = platform::readFileContents(path, kMaximumFileSize);
    if (!bytes)
        return false;
    read(*bytes);
    return true;
}

void StateFile::read(std::string_view bytes) const
{
    StateReader in(bytes);
    for (std::size_t i = 0; i < kStateSectionCount; ++i) {
        // A different base name leaves the position at that header for the next slot, so a section
        // stored after one that comes later in the enum is never read.
        if (!in.findSection(kStateSectionNames[i]))
            continue;
        // A found section with no reader is skipped by its stored length, so the next header lines
        // up.
        if (owners_[i].reader)
            owners_[i].reader(in);
        else
            in.skipSection();
    }
}

std::string StateFile::write() const
{
    StateWriter out;
    for (std::size_t i = 0; i < kStateSectionCount; ++i) {
        if (!owners_[i].writer)
            continue;
        out.beginSection(kStateSectionNames[i]);
        owners_[i].writer(out);
        // Does nothing if the writer already ended the section itself.
        out.endOpenSection();
    }
    return out.bytes();
}

bool StateFile::save(const std::string& path) const
{
    return platform::writeFileAtomically(path, write());
}

StateFile& stateFile()
{
    // Runs on first use, so the globals owner is in place before any load.
    static StateFile instance = [] {
        StateFile file;
        file.setSection(
            StateSection::globals, [](StateReader& in) { readGlobals(in, settings()); },
            [](StateWriter& out) { writeGlobals(out, settings()); });
        return file;
    }();
    return instance;
}

}  // namespace zav
