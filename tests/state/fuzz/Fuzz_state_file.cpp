// Feeds arbitrary bytes to the readers of zav.prp and win.prp. Every section has an
// owner shaped like the editor's real records (counts, counted texts, fixed text
// fields, opaque blocks), so that damage anywhere reaches every kind of read.

#include "state/EditorSettings.h"
#include "state/GlobalsSection.h"
#include "state/StateFile.h"
#include "state/WindowGeometry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace zav;

// Reads a count checked by readCount against a least size of 5, then that many texts, returning at
// the first failed read.
void readHistory(StateReader& in, std::vector<std::string>& history)
{
    int count = 0;
    if (!in.readCount(count, 5))
        return;
    for (int i = 0; i < count; ++i) {
        std::string text;
        if (!in.readString(text))
            return;
        history.push_back(std::move(text));
    }
}

// Each section gets only a reader, since only reading is fuzzed; the readers store into settings,
// history and text, which the caller keeps alive while the file is read.
StateFile makeFile(EditorSettings& settings, std::vector<std::string>& history, std::string& text)
{
    StateFile file;
    // Results are ignored: once a read fails the reader stays failed, so later reads of the
    // section fail as well.
    const auto readNumbers = [](StateReader& in, int count) {
        for (int i = 0, value = 0; i < count; ++i)
            in.readInt32(value);
    };
    file.setSection(
        StateSection::printerGraphics,
        [&text](StateReader& in) {
            // A fixed text field of 300 bytes, then a block whose int32 size is used only when
            // positive, so zero or negative sizes never reach readBytes.
            in.readFixedText(300, text);
            int size = 0;
            if (in.readInt32(size) && size > 0)
                in.readBytes(static_cast<std::size_t>(size), text);
        },
        nullptr);
    file.setSection(
        StateSection::search,
        [&, readNumbers](StateReader& in) {
            readNumbers(in, 12);
            readHistory(in, history);
            readHistory(in, history);
            readHistory(in, history);
        },
        nullptr);
    file.setSection(
        StateSection::replace, [&, readNumbers](StateReader& in) {
            readNumbers(in, 3);
            readHistory(in, history);
        },
        nullptr);
    file.setSection(
        StateSection::printDialog,
        [&, readNumbers](StateReader& in) {
            readNumbers(in, 7);
            in.readFixedText(100, text);
            in.readFixedText(100, text);
            in.readFixedText(512, text);
            readNumbers(in, 7);
        },
        nullptr);
    // PRINT001 has no owner here: its section is skipped by its stored length.
    file.setSection(
        StateSection::mainMenu,
        [&history](StateReader& in) {
            int count = 0;
            if (!in.readCount(count, 5))
                return;
            for (int i = 0; i < count; ++i) {
                int length = 0;
                std::string name;
                // The length is checked against 1 before the cast, so a negative length never
                // turns into a huge size_t.
                if (!in.readInt32(length) || length < 1 || !in.readBytes(static_cast<std::size_t>(length), name))
                    return;
                history.push_back(std::move(name));
            }
        },
        nullptr);
    file.setSection(
        StateSection::globals, [&settings](StateReader& in) { readGlobals(in, settings); }, nullptr);
    file.setSection(
        StateSection::mainWindow,
        [&, readNumbers](StateReader& in) {
            readNumbers(in, 1);
            readHistory(in, history);
            readNumbers(in, 2);
        },
        nullptr);
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    EditorSettings settings;
    std::vector<std::string> history;
    std::string text;
    // The StateFile is read at once and destroyed at the end of the statement, while the locals it
    // wrote into remain.
    makeFile(settings, history, text).read(bytes);

    // Whatever was read must write back without trouble.
    StateWriter out;
    // The settings that readGlobals filled must go back out through writeGlobals.
    writeGlobals(out, settings);

    WindowGeometry geometry;
    // The same bytes also go to the window geometry reader, and whatever it kept is written back.
    geometry.read(bytes);
    geometry.write();
    return 0;
}
