#pragma once

#include "toolkit/FrameWindow.h"
#include "toolkit/Listeners.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

class DockedErrorCollector;
class EditControl;
class InfoBarWindow;
class LoadProgress;
class Notebook;
class SComboBox;
class Splitter;
class TextBuffer;

// The editor's top-level window: from the top a menu bar (set by the menu
// builder), a toolbar, the tabs with one edit control each, the splitter with the
// docked message window below it, the optional one-line command bar, and the
// information bar with the "Z" box that shows and hides the command bar.
//
// A main window is never without a tab: closing the last one opens a scratch
// buffer, unless the autoCloseFrameWindow setting is on or every tab is being
// closed (the frame's close box), in which case the window goes, and with the last
// main window the program. Main windows are made with new and destroy themselves.
//
// User-interface thread only; other threads reach it through sendUserRequest with
// the kinds of Request.
class MainWindow : public FrameWindow,
                   public AMouseListener,
                   public ASelectionListener,
                   public AKeyListener,
                   public AButtonListener,
                   public AWinMoveListener {
public:
    static constexpr int kBoxWidth = 20;           // the "Z" box right of the information bar
    static constexpr int kCommandBarHeight = 150;  // with its drop-down list
    static constexpr int kCommandLimit = 200;      // characters
    static constexpr int kNormalTabColour = 0x000000;
    static constexpr int kModifiedTabColour = 0xC00000;
    static constexpr std::string_view kGeometryName = "MainWindow";

    // User requests (sendUserRequest); the answer is 0 unless said otherwise.
    enum Request {
        kRebuildWindowMenu = 0,  // the window menu, recent files and every menu bar
        kRebuildMenuBar = 1,     // this window's menu bar, and the title
        kCheckMenuItem = 2,      // datum: MenuItemState
        kEnableMenuItem = 3,     // datum: MenuItemState
        kPreferences = 4,
        kAddToolButton = 5,
        kToolButtonActive = 6,
        kMessageBox = 7,  // datum: MessageBoxRequest; answers the button pressed
    };
    struct MenuItemState {
        int id = 0;
        bool on = false;
    };
    struct MessageBoxRequest {
        std::string title;
        std::string message;
        int type = 0;
    };

    // Builds the window at the given place and size (bottom-up screen coordinates of
    // its outer frame), unless a "MainWindow" geometry was saved, and shows it; it
    // joins the main-window list.
    MainWindow(std::string_view title, int x, int y, int width, int height);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Opens the name ("*..." as it stands, any other as a full path) in a new tab:
    // a second view when its buffer is open already, else a new buffer loaded from
    // the file, on a thread of its own with backgroundLoad (the tab shows the text
    // when the load ends), else here. An untouched scratch buffer that was this
    // window's only tab goes for a file when replaceScratch is set. The new control
    // gets the focus.
    EditControl& openInNewTab(std::string_view name, bool backgroundLoad, bool replaceScratch);
    // Closes the control's tab, first asking whether to save a modified buffer when
    // ask is set. False when the user cancelled or the save failed (the tab stays).
    virtual bool closeControl(EditControl& control, bool ask);
    bool closeActiveControl();
    // Closes every tab, asking for each modified one, until one is refused; the
    // last close takes the window away. The window never closes directly.
    bool closeRequested() override;
    void closeAll();
    // Removes the tab without asking and destroys the control.
    void removeControl(EditControl& control);
    void showControl(EditControl& control);
    void refreshControlTitle(EditControl& control);
    void setControlModified(EditControl& control, bool modified);
    // "Zav - " and the current buffer's full name.
    void updateTitle();
    EditControl* currentControl() const;
    bool holds(const EditControl& control) const;
    std::vector<EditControl*> controls() const;
    void nextTab();
    void prevTab();
    // Shows the command bar (turning showCommandBar on) and gives it the focus.
    void focusCommandBar();
    // Asks about each open file that changed on disk since it was read or saved,
    // and reloads it when the user says so. Runs once at a time in the process; the
    // single-instance server waits for it through busyLock().
    void checkFilesOnDisk();
    static std::mutex& busyLock() { return busyLock_; }

    InfoBarWindow& infoBar() const { return *infoBar_; }
    Notebook& tabs() const { return *tabs_; }
    SComboBox& commandBar() const { return *commandBar_; }
    Splitter& splitter() const { return *splitter_; }
    // The docked message window, between the splitter and the command bar.
    DockedErrorCollector& messageArea() const { return *messageArea_; }
    // Lays the window out again after the message window was shown (at the
    // splitter's last open position) or collapsed (see MessageWindowDisplay).
    void messagesShown(bool shown);
    bool commandBarShown() const;

    // The window menu (the scripts' buildWindowMenu) and every main window's menu bar.
    void rebuildWindowMenu();
    // Builds the menu bar anew from the current main menu: check marks and disabled
    // items are gone until the scripts set them again.
    void rebuildMenuBar();
    void checkMenuItem(int id, bool checked);
    void enableMenuItem(int id, bool enabled);

    // --- Window hooks -------------------------------------------------------------------
    void sizeChanged(int oldWidth, int oldHeight) override;
    bool focusChanged(bool gained) override;
    void paint(const Rect& area, Graphics& surface) override;
    std::intptr_t userRequest(int kind, void* datum) override;
    void filesDropped(const std::vector<std::string>& names) override;

    // --- Listeners -----------------------------------------------------------------------
    EventResult mouseEvent(const MouseEvent& event) override;
    void selectionEvent(const SelectionEvent& event) override;
    EventResult keyEvent(const KeyEvent& event) override;
    void buttonEvent(const ButtonEvent& event) override;
    void winMoveEvent(const WinMoveEvent& event) override;

private:
    class BufferWatch;
    struct Tab {
        std::unique_ptr<EditControl> control;
        std::unique_ptr<BufferWatch> watch;
    };

    // Places every part for the client area's size (bottom-up).
    void layout();
    // The splitter's bottom edge for a wished one, within the room there is.
    int clampSplitter(int wished) const;
    void toggleCommandBar();
    void enterCommand();
    // Saves the buffer of a tab that is being closed; false when it was not saved.
    bool saveForClose(EditControl& control, TextBuffer& buffer);
    // The window has no tab left: it goes, or gets a scratch buffer.
    void lastTabClosed();
    void tabSwitched();
    // What opening a file does to the menus: the recent files, the scripts'
    // buildMainMenu and buildWindowMenu, and every main window's menu bar.
    void menusAfterOpening(std::string_view name);
    // An item of the menu bar was chosen: its command goes to the current tab.
    void menuChosen(int id);
    void storeGeometry();
    Rect boxRect() const;
    std::vector<Tab>::iterator findTab(const EditControl& control);

    std::unique_ptr<InfoBarWindow> infoBar_;
    LoadProgress& progress_;  // the loads' way to the information bar
    std::unique_ptr<Notebook> tabs_;
    std::unique_ptr<SComboBox> commandBar_;
    std::unique_ptr<Splitter> splitter_;
    std::unique_ptr<DockedErrorCollector> messageArea_;
    std::vector<Tab> tabList_;

    static inline std::mutex busyLock_;
    bool busy_ = false;        // the check of files on disk is running
    bool closingAll_ = false;  // every tab is being closed
    bool laying_ = false;      // guards the layout against the splitter's own moves
    bool boxPressed_ = false;  // a click in the "Z" box waits for its button-up
    int splitterY_ = 0;        // the splitter's bottom edge
};

}  // namespace zav
