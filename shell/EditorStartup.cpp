#include "shell/EditorStartup.h"

#include "base/UserInterface.h"
#include "buffer/Autosave.h"
#include "commands/BuiltinCommands.h"
#include "commands/ZCommonCommands.h"
#include "platform/Directories.h"
#include "menu/MenuCommands.h"
#include "menu/MenuHost.h"
#include "menu/RecentFiles.h"
#include "platform/Paths.h"
#include "script/IncludeLoader.h"
#include "script/ModuleList.h"
#include "script/ScriptModule.h"
#include "script/StartupScript.h"
#include "search/SearchDialogState.h"
#include "search/ViewSearchTarget.h"
#include "shell/Controller.h"
#include "shell/EditorUserInterface.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowList.h"
#include "shell/MainWindowState.h"
#include "shell/ShellCommands.h"
#include "shell/ShellMenuHost.h"
#include "shell/WindowPlacement.h"
#include "state/EditorSettings.h"
#include "state/StateFile.h"
#include "state/StringTable.h"
#include "state/WindowGeometry.h"
#include "syntax/SyntaxCommands.h"
#include "syntax/SyntaxReader.h"
#include "toolkit/MessageLoop.h"
#include "toolkit/Toolkit.h"

#include <QApplication>

namespace zav {

namespace {

// Where the first main window starts when no geometry was saved.
constexpr int kFirstWindowX = 10;
constexpr int kFirstWindowY = 10;
constexpr int kFirstWindowWidth = 600;
constexpr int kFirstWindowHeight = 450;

// Reads what earlier runs left and what the installation provides.
void loadState(const std::string& userDirectory)
{
    setRunTimeDefaults(settings(), userDirectory);
    registerSearchSections(stateFile());
    registerMainWindowSection(stateFile());
    registerRecentFilesSection(stateFile());
    if (!userDirectory.empty()) {
        windowGeometry().load(userDirectory + std::string(kWindowGeometryFileName));
        stateFile().load(userDirectory + std::string(kStateFileName));
    }
    readSyntaxFile(Directories::programDirectory() + std::string(kSyntaxFileName));
}

void enterCommands()
{
    enterBuiltinCommands();
    registerSearchCommands();
    registerSyntaxCommands();
    registerMenuCommands();
    registerShellCommands();
}

// Writes what the next run reads back, each file in one step.
void saveState(const std::string& userDirectory)
{
    if (userDirectory.empty())
        return;
    windowGeometry().save(userDirectory + std::string(kWindowGeometryFileName));
    stateFile().save(userDirectory + std::string(kStateFileName));
    moduleList().loadModulesFile();
}

// Main windows still there when the loop ends (the quit came from elsewhere) go
// first, storing their geometry; then whatever they left to be done later.
void closeRemainingWindows()
{
    while (!mainWindows().empty())
        delete mainWindows().windows().back();
    drainMessages();
}

}  // namespace

int runEditor(int argc, char** argv, const std::vector<std::string>& names)
{
    Directories::setProgramFile(platform::programFile());
    QApplication application(argc, argv);
    QApplication::setApplicationName("Zav");
    const Toolkit toolkit;
    const EditorUserInterface editorInterface;

    if (!loadStringTable(Directories::programDirectory() + std::string(kStringTableFileName))) {
        userInterface().showMessage("Startup error", "Couldn't load english.prp", MessageBox::kWarning);
        return 1;
    }
    const std::string userDirectory = Directories::userDirectory();
    loadState(userDirectory);
    enterCommands();
    setIncludeLoader(&moduleIncludeLoader());
    ShellMenuHost menuHost;
    setMenuHost(&menuHost);
    // The keys, menus and hooks come from the start-up script.
    startZav(commonCommands());

    const int y = belowScreenTop(kFirstWindowY, kFirstWindowHeight, userInterface().screenSize());
    auto* first = new MainWindow("Zav", kFirstWindowX, y, kFirstWindowWidth, kFirstWindowHeight);  // destroys itself
    const bool reuse = settings().reuseExistingBuffer.load() != 0;
    for (const std::string& name : names)
        controller().open(first, name, true, reuse, false);
    startAutosave();

    runMessageLoop();

    closeRemainingWindows();
    setMenuHost(nullptr);
    setIncludeLoader(nullptr);
    saveState(userDirectory);
    return 0;
}

}  // namespace zav
