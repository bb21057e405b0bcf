#include "shell/EditorStartup.h"

#include "app/InstanceServer.h"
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
#include "script/ZErrorCollector.h"
#include "search/SearchDialogState.h"
#include "search/ViewSearchTarget.h"
#include "shell/BackgroundLoads.h"
#include "shell/Controller.h"
#include "shell/EditorUserInterface.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowList.h"
#include "shell/MainWindowState.h"
#include "shell/MessageWindowDisplay.h"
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
#include "view/LaunchCommand.h"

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
    registerLaunchCommand();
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
// first, storing their geometry; loads still running end; then whatever they all
// left to be done later is done.
void closeRemainingWindows()
{
    while (!mainWindows().empty())
        delete mainWindows().windows().back();
    backgroundLoads().waitForAll();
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
    // From here on script errors and print output go into the message buffer.
    ZErrorCollector messages;
    setErrorCollector(&messages);
    setIncludeLoader(&moduleIncludeLoader());
    ShellMenuHost menuHost;
    setMenuHost(&menuHost);
    // The keys, menus and hooks come from the start-up script.
    startZav(commonCommands());
    const bool startupFailed = messages.errorCount() > 0;

    const int y = belowScreenTop(kFirstWindowY, kFirstWindowHeight, userInterface().screenSize());
    auto* first = new MainWindow("Zav", kFirstWindowX, y, kFirstWindowWidth, kFirstWindowHeight);  // destroys itself
    MessageWindowDisplay messageWindows;
    messages.setWindow(&messageWindows);
    if (startupFailed)
        showMessageWindows(true);  // what the start-up script reported is there to read
    const bool reuse = settings().reuseExistingBuffer.load() != 0;
    for (const std::string& name : names)
        controller().open(first, name, true, reuse, false);
    // Later starts hand their names over to this editor. The requests wait for a
    // check of files changed on disk that is asking its questions.
    std::unique_ptr<InstanceServer> server =
        InstanceServer::start(controller(), ::geteuid(), [] { const std::lock_guard wait(MainWindow::busyLock()); });
    startAutosave();

    runMessageLoop();

    server.reset();
    closeRemainingWindows();
    messages.setWindow(nullptr);
    setErrorCollector(nullptr);
    setMenuHost(nullptr);
    setIncludeLoader(nullptr);
    saveState(userDirectory);
    return 0;
}

}  // namespace zav
