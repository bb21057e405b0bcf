/*
 * Holds the process-wide start time and the program-relative directories in one function-local
 * State, which recordStartTime and setProgramFile fill and the getters only read afterwards. The
 * per-user directories are instead worked out on each call. userScriptDirectory and findScript
 * build on userDirectory, and an empty user directory is reported to the user at most once per
 * process through an atomic flag.
 */
#include "platform/Directories.h"

#include "base/UserInterface.h"
#include "platform/Paths.h"

#include <atomic>

#include <unistd.h>

namespace zav {

namespace {

struct State {
    std::time_t startTime = 0;
    std::string programDirectory;
    std::string bitmapDirectory;
    std::string scriptDirectory;
};

State& state()
{
    static State instance;
    return instance;
}

}  // namespace

void Directories::recordStartTime()
{
    state().startTime = std::time(nullptr);
}

std::time_t Directories::startTime()
{
    return state().startTime;
}

void Directories::setProgramFile(const std::string& programFile)
{
    State& s = state();
    // The program file goes through fullPath before its directory is taken, and "bmp/" and "z/"
    // are appended directly to that directory.
    s.programDirectory = platform::directoryPart(platform::fullPath(programFile));
    s.bitmapDirectory = s.programDirectory + "bmp/";
    s.scriptDirectory = s.programDirectory + "z/";
}

const std::string& Directories::programDirectory()
{
    return state().programDirectory;
}

const std::string& Directories::bitmapDirectory()
{
    return state().bitmapDirectory;
}

const std::string& Directories::scriptDirectory()
{
    return state().scriptDirectory;
}

std::string Directories::userDirectory()
{
    std::string directory = platform::userConfigDirectory();
    static std::atomic<bool> told{false};
    // exchange sets the flag and returns its old value, so only the first empty result, on
    // whichever thread, shows the warning.
    if (directory.empty() && !told.exchange(true))
        userInterface().showMessage("Zav",
                                    "No per-user directory could be made ($XDG_CONFIG_HOME/Zav or ~/.config/Zav): "
                                    "settings, scripts and autosave copies will not be written.",
                                    MessageBox::kWarning);
    return directory;
}

std::string Directories::userScriptDirectory()
{
    const std::string user = userDirectory();
    if (user.empty())
        return {};
    std::string directory = user + "z/";
    // The script directory is created private to the user (0700); when it cannot be made the
    // caller gets an empty string, never a path that does not exist.
    return platform::makeDirectories(directory, 0700) ? directory : std::string();
}

std::string Directories::findScript(const std::string& fileName)
{
    const std::string user = userDirectory();
    if (!user.empty()) {
        std::string own = user + "z/" + fileName;
        // The user's copy wins only when it is readable; otherwise the installed path is returned
        // without checking that it exists.
        if (::access(own.c_str(), R_OK) == 0)
            return own;
    }
    return scriptDirectory() + fileName;
}

}  // namespace zav
