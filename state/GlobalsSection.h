#pragma once

#include "state/EditorSettings.h"
#include "state/StateReader.h"
#include "state/StateWriter.h"

namespace zav {

// The "GLOBALS002" record of the state file: 58 fields of the editor settings in a
// fixed order, integers as int32 and texts as length, bytes and a zero byte. The
// section's stored length covers only the first 46 fields; the last 12 follow
// outside it, and the reader reads all 58 whenever the section is present, so the
// next section begins after field 58. "reuseExistingBuffer" is not in the record.

// Writes the record (after the section header; ends the counted length itself).
void writeGlobals(StateWriter& out, const EditorSettings& settings);

// Reads the record field by field into the settings; a field that cannot be read
// and every field after it keep their values.
void readGlobals(StateReader& in, EditorSettings& settings);

}  // namespace zav
