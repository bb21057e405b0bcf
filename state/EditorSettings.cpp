/*
 * Holds the one settings object of the process, created on first use, and derives the autosave
 * directory from the per-user directory.
 */
#include "state/EditorSettings.h"

namespace zav {

EditorSettings& settings()
{
    static EditorSettings instance;
    return instance;
}

void setRunTimeDefaults(EditorSettings& settings, const std::string& userDirectory)
{
    settings.autosaveDirectory.set(userDirectory.empty() ? std::string() : userDirectory + "ASV/");
}

}  // namespace zav
