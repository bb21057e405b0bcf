#pragma once

#include <ctime>
#include <string>

namespace zav {

// The process-wide directories every part of the editor finds its files in. They
// are fixed once at start-up, before any other thread exists, and only read after.
//   program directory  the running program's directory: string table, syntax file
//   bitmap directory   "bmp/" below it: toolbar and browser pictures
//   script directory   "z/" below it: the installed scripts
//   user directory     "$XDG_CONFIG_HOME/Zav/": window geometry, state file, and the
//                      files the editor writes ("z/" scripts, "ASV/" autosave copies),
//                      since an installed program directory is read-only
class Directories {
public:
    static void recordStartTime();
    static std::time_t startTime();

    // Fixes the program, bitmap and script directories from the program file.
    static void setProgramFile(const std::string& programFile);
    static const std::string& programDirectory();
    static const std::string& bitmapDirectory();
    static const std::string& scriptDirectory();

    // Formed, and created when missing, on every call. Empty when it cannot be made:
    // then nothing is written (never into the installation instead), and the user
    // is told so once.
    static std::string userDirectory();
    // "z/" below the user directory, created when missing: scripts the editor writes
    // and the first place scripts are looked up. Empty when there is none.
    static std::string userScriptDirectory();
    // The script to read for a file name: the user's copy when there is one, else
    // the installed one.
    static std::string findScript(const std::string& fileName);
};

}  // namespace zav
