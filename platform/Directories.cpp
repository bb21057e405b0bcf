#include "platform/Directories.h"

#include "platform/Paths.h"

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
    return directory.empty() ? programDirectory() : directory;
}

std::string Directories::userScriptDirectory()
{
    std::string directory = userDirectory() + "z/";
    platform::makeDirectories(directory, 0700);
    return directory;
}

std::string Directories::findScript(const std::string& fileName)
{
    std::string own = userDirectory() + "z/" + fileName;
    if (::access(own.c_str(), R_OK) == 0)
        return own;
    return scriptDirectory() + fileName;
}

}  // namespace zav
