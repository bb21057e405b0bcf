/*
 * Builds a top-level editing window: an information bar with a toggle box beside it, an optional
 * command bar, a docked message area, a splitter, and a notebook whose tabs each hold an edit
 * control. tabList_ owns every control together with the BufferWatch that reports its buffer's
 * changes; the window and its controls are also entered in mainWindows() and controlRegistry(),
 * which posted requests check before acting. Closing the last tab either opens a scratch buffer or
 * destroys the window, and quits when no window is left. Each focus gain first asks about files
 * changed on disk, then activates the window.
 */
#include "shell/MainWindow.h"

#include "base/UserInterface.h"
#include "buffer/BufferAccess.h"
#include "buffer/BufferLoader.h"
#include "buffer/BufferObserver.h"
#include "buffer/BufferRegistry.h"
#include "buffer/BufferSaving.h"
#include "buffer/FileError.h"
#include "buffer/FileTime.h"
#include "buffer/TextBuffer.h"
#include "commands/CommandQueue.h"
#include "dialogs/FileDialogs.h"
#include "platform/Paths.h"
#include "script/FunctionTable.h"
#include "shell/BackgroundLoads.h"
#include "shell/Controller.h"
#include "shell/ControlRegistry.h"
#include "shell/DockedErrorCollector.h"
#include "shell/InfoBarWindow.h"
#include "shell/LoadProgress.h"
#include "shell/MainWindowList.h"
#include "shell/MainWindowState.h"
#include "shell/MessageWindowDisplay.h"
#include "shell/Splitter.h"
#include "shell/WindowPlacement.h"
#include "state/EditorSettings.h"
#include "state/StringTable.h"
#include "state/WindowGeometry.h"
#include "toolkit/Graphics.h"
#include "toolkit/MessageBoxes.h"
#include "toolkit/MessageLoop.h"
#include "toolkit/Notebook.h"
#include "toolkit/Palette.h"
#include "toolkit/SComboBox.h"
#include "view/View.h"
#include "editwindow/EditControl.h"

#include <algorithm>

namespace zav {

namespace {

// Indices into the string table, passed to lookupString and formatString.
constexpr int kSaveChangesTitle = 96;
constexpr int kPreferencesTitle = 168;
constexpr int kPreferencesMissingText = 264;
constexpr int kSaveChangesText = 97;
constexpr int kNotSavedText = 159;
constexpr int kSaveAsTitle = 197;
constexpr int kChangedOnDiskTitle = 217;
constexpr int kChangedOnDiskText = 218;
constexpr int kChangedOnDiskModifiedText = 219;

// Queues a call of a hook on the control when a script (or the built-in table)
// defines it: a hook nobody defined is no error.
void runHook(EditControl& control, std::string_view name, std::string_view argument)
{
    // A hook that is not defined returns quietly. Otherwise the call text is built from the name
    // and its argument: runHook(c, "undoAvailable", "1") hands "undoAvailable( 1 );" to the
    // control.
    if (!functionTable().lookUpFunction(name))
        return;
    control.executeCommand(std::string(name) + "( " + std::string(argument) + " );");
}

}  // namespace

// Tells the window, on its thread, when a tab's buffer becomes modified or
// unmodified, or is saved under another name. The buffer calls it on whichever
// thread changed it; it only posts.
class MainWindow::BufferWatch : public BufferObserver {
public:
    // Registers at construction and unregisters in the destructor, so the buffer calls the watch
    // only while the watch exists.
    BufferWatch(MainWindow& window, EditControl& control, TextBuffer& buffer)
        : window_(window), control_(control), buffer_(buffer)
    {
        buffer_.addViewObserver(this);
    }
    BufferWatch(const BufferWatch&) = delete;
    BufferWatch& operator=(const BufferWatch&) = delete;
    ~BufferWatch() override { buffer_.removeViewObserver(this); }

    void modifiedChanged(bool modified) override
    {
        post([modified](MainWindow& window, EditControl& control) { window.setControlModified(control, modified); });
    }

    void nameChanged() override
    {
        post([](MainWindow& window, EditControl& control) {
            window.refreshControlTitle(control);
            window.updateTitle();
        });
    }

private:
    // Runs the change on the user-interface thread if the control is still there.
    template <typename Change>
    void post(Change change)
    {
        // Captures pointers, not the watch itself, because the watch may be gone by the time the
        // request runs. The change is applied only if the control is still registered to this
        // frame and the frame is still in the window list, so a closed tab or a destroyed window
        // is never touched.
        userInterface().postRequest([window = &window_, control = &control_, change] {
            const auto entry = controlRegistry().find(*control);
            if (entry && entry->frame == window && mainWindows().contains(window))
                change(*window, *control);
        });
    }

    MainWindow& window_;
    EditControl& control_;
    TextBuffer& buffer_;
};

// infoBar_ is built before progress_, which attaches to it. The initial sizes given to the parts
// are replaced by layout() once the frame has its final size.
MainWindow::MainWindow(std::string_view title, int x, int y, int width, int height)
    : FrameWindow(nullptr, title, x, y, width, height),
      infoBar_(std::make_unique<InfoBarWindow>(this, 0, 0, std::max(1, this->width() - kBoxWidth))),
      progress_(LoadProgress::attach(*infoBar_)),
      tabs_(std::make_unique<Notebook>(this, NotebookStyle::kCloseBox, 0, 0, this->width(), this->height())),
      commandBar_(std::make_unique<SComboBox>(this, 0, 0, 0, this->width(), kCommandBarHeight)),
      splitter_(std::make_unique<Splitter>(this, 0, 0, this->width())),
      messageArea_(std::make_unique<DockedErrorCollector>(this))
{
    commandBar_->setTextLimit(kCommandLimit);
    for (const std::string& command : mainWindowState().history())
        commandBar_->addItem(command);
    splitterY_ = mainWindowState().splitterPosition();

    // Entering the window and its message control in the registries first lets BufferWatch
    // requests and the window list find them.
    mainWindows().add(*this);
    controlRegistry().add(*this, messageArea_->control());
    tabs_->addSelectionListener(this);
    tabs_->addButtonListener(this);
    commandBar_->addKeyListener(this);
    splitter_->addWinMoveListener(this);
    splitter_->setGripHandler([this] { showMessageWindows(splitter_->collapsed()); });
    addMouseListener(this);
    setCursorShape(CursorShape::kHand);
    acceptDroppedFiles(true);

    // Saved geometry, when present, overrides the given rectangle; either way the rectangle is
    // clamped to the screen.
    Rect frame{x, y, width, height};
    windowGeometry().query(kGeometryName, frame.x, frame.y, frame.width, frame.height);
    frame = clampToScreen(frame, userInterface().screenSize());
    setPosition(frame.x, frame.y);
    setSize(frame.width, frame.height);

    for (Window* part : {static_cast<Window*>(tabs_.get()), static_cast<Window*>(infoBar_.get()),
                         static_cast<Window*>(splitter_.get()), static_cast<Window*>(&messageArea_->control())})
        part->setVisible(true);
    layout();
    show(true, true);
}

// Detaching progress_ first means loads still running stop writing to this bar. Leaving the window
// list early makes requests posted by a BufferWatch drop out.
MainWindow::~MainWindow()
{
    progress_.detach();
    storeGeometry();
    mainWindows().remove(*this);
    splitter_->removeWinMoveListener(this);
    // The controls go before the parts they may talk to.
    while (!tabList_.empty())
        removeControl(*tabList_.back().control);
    controlRegistry().remove(messageArea_->control());
}

void MainWindow::storeGeometry()
{
    // Minimised or maximised sizes are not stored, so the next run restores the last normal size.
    if (isMinimised() || isMaximised())
        return;
    windowGeometry().store(kGeometryName, getX(), getY(), getWidth(), getHeight());
}

// --- Tabs ---------------------------------------------------------------------------------

EditControl& MainWindow::openInNewTab(std::string_view name, bool backgroundLoad, bool replaceScratch)
{
    // Names starting with '*' are special buffers and are kept as given; other names become full
    // paths. The label is shortened to the file name part only for real files, and only when
    // stripnameinnotebook is set.
    const bool special = name.starts_with('*');
    const std::string fullName = special ? std::string(name) : platform::fullPath(name);
    const std::string label = special || !settings().stripnameinnotebook.load()
                                  ? fullName
                                  : std::string(platform::fileNamePart(fullName));
    // A window holding exactly one tab is a candidate for giving that tab up to the new file.
    EditControl* scratch = tabList_.size() == 1 ? tabList_.front().control.get() : nullptr;

    // A buffer already open under the same full name is shared; otherwise a new buffer is made. A
    // special buffer is marked loaded and empty, and a file opened in the foreground is loaded
    // here before the control exists.
    TextBuffer* buffer = findBuffer(fullName);
    std::unique_ptr<TextBuffer> fresh;
    if (!buffer) {
        fresh = std::make_unique<TextBuffer>(fullName);
        buffer = fresh.get();
        if (special)
            buffer->notifyLoaded(false, false);  // a text of its own, empty
        else if (!backgroundLoad)
            BufferLoader(*buffer, fullName, &progress_, BufferLoader::Kind::open).load();
    }
    // Only a new real file, opened with backgroundLoad set, is loaded after the control exists.
    const bool loadInBackground = fresh && !special && backgroundLoad;
    auto control = std::make_unique<EditControl>(tabs_.get(), *buffer, 0, 0, std::max(1, tabs_->width()),
                                                 std::max(1, tabs_->height()), infoBar_.get());
    // A new buffer is handed over with ownership; an existing one is registered by reference only.
    if (fresh)
        registerBuffer(control.get(), std::move(fresh));
    else
        registerBuffer(control.get(), *buffer);
    // The control shows the text once the load has ended; meanwhile the window
    // paints and takes input, which waits in the control's queue.
    if (loadInBackground)
        backgroundLoads().start(*buffer, fullName, &progress_, false);
    // The reference is taken before the control is moved into tabList_; the Tab entry then owns
    // both the control and its watch.
    EditControl& added = *control;
    auto watch = std::make_unique<BufferWatch>(*this, added, *buffer);
    tabList_.push_back(Tab{std::move(control), std::move(watch)});
    controlRegistry().add(*this, added);
    tabs_->addPage(added, label);
    setControlModified(added, buffer->modified());

    // The untouched scratch buffer a window starts with makes room for the file.
    // Only a real file takes the untouched scratch buffer's place: a new scratch
    // buffer (a second start without names) comes beside it.
    if (scratch && replaceScratch && !special) {
        // Example: a window whose only tab is an untouched "***" loses that tab when "a.txt" is
        // opened into it. A modified scratch buffer, or the buffer just opened, is kept.
        TextBuffer& old = scratch->buffer();
        if (&old != buffer && !old.modified() && old.name().starts_with('*'))
            removeControl(*scratch);
    }
    added.setFocus();
    menusAfterOpening(fullName);
    return added;
}

// Answers false when the control is not in this window or the close is called off. A modified
// buffer is shown and asked about: Yes saves first and closes only if the save succeeds, No
// discards the changes, and any other answer keeps the tab.
bool MainWindow::closeControl(EditControl& control, bool ask)
{
    if (findTab(control) == tabList_.end())
        return false;
    TextBuffer& buffer = control.buffer();
    if (ask && buffer.modified()) {
        showControl(control);
        const int answer = showMessageBox(this, lookupString(kSaveChangesTitle),
                                          formatString(kSaveChangesText, {buffer.name()}), MessageBox::kQuestion);
        if (answer == MessageBox::kAnswerYes) {
            if (!saveForClose(control, buffer))
                return false;
        } else if (answer != MessageBox::kAnswerNo) {
            return false;
        }
    }
    removeControl(control);
    rebuildWindowMenu();
    if (tabList_.empty())
        lastTabClosed();
    return true;
}

// A buffer whose name starts with '*' has no file yet, so it is saved under a name chosen in the
// save dialog; dismissing the dialog or a cancelled save returns false without a message. Any
// other error is reported and also keeps the tab open.
bool MainWindow::saveForClose(EditControl& control, TextBuffer& buffer)
{
    int error = FileError::kNone;
    if (buffer.name().starts_with('*')) {
        FileRequest request;
        request.title = lookupString(kSaveAsTitle);
        request.filters = fileFilters({});
        request.encoding = buffer.encoding();
        const std::optional<FileChoice> choice = FileDialogs::save(&control, request);
        if (!choice)
            return false;
        error = saveBufferAs(buffer, choice->path, choice->encoding);
    } else {
        error = saveBuffer(buffer);
    }
    if (error == FileError::kCancelled)
        return false;
    if (error != FileError::kNone) {
        showMessageBox(this, fileErrorText(error), lookupString(kNotSavedText), MessageBox::kWarning);
        return false;
    }
    return true;
}

// Unless autoCloseFrameWindow is set or closeAll is running, a scratch buffer is opened so the
// window is never left empty. Otherwise the window leaves the list and is destroyed later rather
// than here, and the last window to go posts the quit.
void MainWindow::lastTabClosed()
{
    if (!settings().autoCloseFrameWindow.load() && !closingAll_) {
        controller().open(this, Controller::kScratchRequest, true, false, false);
        return;
    }
    storeGeometry();
    mainWindows().remove(*this);
    destroyLater(*this);
    if (mainWindows().empty())
        postQuitMessage();
}

bool MainWindow::closeActiveControl()
{
    EditControl* control = currentControl();
    return control && closeControl(*control, true);
}

// Returning false keeps the frame from closing directly; the window goes through closeAll and
// lastTabClosed instead, or stays when a question is cancelled.
bool MainWindow::closeRequested()
{
    closeAll();
    return false;
}

void MainWindow::closeAll()
{
    // closingAll_ makes lastTabClosed destroy the window instead of opening a scratch buffer. A
    // cancelled question stops the loop and leaves the remaining tabs open.
    closingAll_ = true;
    while (!tabList_.empty()) {
        if (!closeControl(*tabList_.front().control, true))
            break;
    }
    closingAll_ = false;
}

void MainWindow::removeControl(EditControl& control)
{
    const auto tab = findTab(control);
    if (tab == tabList_.end())
        return;
    // The page leaves the notebook and the registry first. The watch is reset before its control,
    // so it stops observing while the control still exists; the buffers are released after both.
    tabs_->removePage(control);
    controlRegistry().remove(control);
    Tab removed = std::move(*tab);
    tabList_.erase(tab);
    removed.watch.reset();
    removed.control.reset();
    releaseBuffers(&control);
    // The notebook's new current tab is selected again so that it shows itself.
    if (EditControl* current = currentControl()) {
        // The tab that takes the place shows itself.
        tabs_->select(tabs_->indexOf(*current), false);
    }
    updateTitle();
}

void MainWindow::showControl(EditControl& control)
{
    const int index = tabs_->indexOf(control);
    if (index >= 0 && index != tabs_->currentIndex())
        tabs_->select(index);
}

void MainWindow::refreshControlTitle(EditControl& control)
{
    const int index = tabs_->indexOf(control);
    if (index < 0)
        return;
    // Uses the same shortening rule as openInNewTab, so a renamed buffer keeps a matching label.
    const std::string name = bufferNameOf(control);
    const bool strip = settings().stripnameinnotebook.load() && !name.starts_with('*');
    tabs_->setLabel(index, strip ? std::string(platform::fileNamePart(name)) : name);
}

void MainWindow::setControlModified(EditControl& control, bool modified)
{
    const int index = tabs_->indexOf(control);
    if (index < 0)
        return;
    // The modified mark on the bar follows only the tab on display.
    tabs_->setLabelColour(index, modified ? kModifiedTabColour : kNormalTabColour);
    if (index == tabs_->currentIndex())
        infoBar_->setModifiedMark(modified);
}

void MainWindow::updateTitle()
{
    const EditControl* control = currentControl();
    setText(control ? "Zav - " + bufferNameOf(*control) : std::string("Zav"));
}

EditControl* MainWindow::currentControl() const
{
    const int index = tabs_->currentIndex();
    if (index < 0 || index >= tabs_->count())
        return nullptr;
    // Yields null when the current page is not an EditControl.
    return dynamic_cast<EditControl*>(tabs_->tab(index).page);
}

bool MainWindow::holds(const EditControl& control) const
{
    return std::any_of(tabList_.begin(), tabList_.end(), [&](const Tab& tab) { return tab.control.get() == &control; });
}

std::vector<EditControl*> MainWindow::controls() const
{
    std::vector<EditControl*> result;
    for (const Tab& tab : tabList_)
        result.push_back(tab.control.get());
    return result;
}

std::vector<MainWindow::Tab>::iterator MainWindow::findTab(const EditControl& control)
{
    return std::find_if(tabList_.begin(), tabList_.end(), [&](const Tab& tab) { return tab.control.get() == &control; });
}

void MainWindow::nextTab() { tabs_->next(); }

void MainWindow::prevTab() { tabs_->previous(); }

void MainWindow::selectionEvent(const SelectionEvent& event)
{
    if (event.source == tabs_.get())
        tabSwitched();
}

// Refreshes the title, the modified mark and the hook arguments for the tab now shown.
void MainWindow::tabSwitched()
{
    updateTitle();
    EditControl* control = currentControl();
    if (!control)
        return;
    TextBuffer& buffer = control->buffer();
    infoBar_->setModifiedMark(buffer.modified());
    bool canUndo = false;
    bool canRedo = false;
    bool marked = false;
    // A buffer still loading has nothing to undo or mark, and its lock is the
    // loader's until the end.
    if (buffer.loaded()) {
        // The read lock is held while the undo history and the block mark are read.
        const ReadAccess access(buffer);
        canUndo = buffer.undoHistory().canUndo();
        canRedo = buffer.undoHistory().canRedo();
        const View* view = control->currentView();
        marked = view && view->hasValidBlockMark();
    }
    // Hooks that scripts define to keep menus and the toolbar current.
    runHook(*control, "undoAvailable", canUndo ? "1" : "0");
    runHook(*control, "redoAvailable", canRedo ? "1" : "0");
    runHook(*control, "blockMarked", marked ? "1" : "0");
    runHook(*control, "setMenuChecks", "");
    runHook(*control, "enableToolbarItems", "");
}

// The event id is range-checked before it is used as a tab index.
void MainWindow::buttonEvent(const ButtonEvent& event)
{
    // The tab strip's close box, or "Close" in its tab list: the tab's index.
    if (event.source != tabs_.get() || event.id < 0 || event.id >= tabs_->count())
        return;
    if (auto* control = dynamic_cast<EditControl*>(tabs_->tab(event.id).page))
        closeControl(*control, true);
}

// Dropped files may replace an untouched scratch tab, unlike files opened at start-up.
void MainWindow::filesDropped(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        controller().open(this, name, true, settings().reuseExistingBuffer.load() != 0, true);
}

// --- Files changed on disk ------------------------------------------------------------------

void MainWindow::checkFilesOnDisk()
{
    // busy_ keeps the check from starting again while one runs, since its message boxes can cause
    // new focus gains. busyLock_ is held for the whole check, so anyone locking it waits until the
    // questions end.
    if (busy_)
        return;
    const std::lock_guard lock(busyLock_);
    busy_ = true;
    // Buffers from every window are gathered, this window's first.
    std::vector<TextBuffer*> buffers;
    for (const Tab& tab : tabList_)
        buffers.push_back(&tab.control->buffer());
    for (MainWindow* other : mainWindows().windows()) {
        if (other == this)
            continue;
        for (EditControl* control : other->controls())
            buffers.push_back(&control->buffer());
    }
    // Sorting and removing duplicate pointers means a buffer shown in several tabs is asked about
    // only once.
    std::sort(buffers.begin(), buffers.end());
    buffers.erase(std::unique(buffers.begin(), buffers.end()), buffers.end());
    for (TextBuffer* buffer : buffers) {
        const std::string name = buffer->name();
        if (name.starts_with('*'))
            continue;
        const std::optional<FileTime> onDisk = readFileTime(name);
        if (!onDisk || *onDisk == buffer->fileTime())
            continue;  // vanished, or unchanged
        const bool modified = buffer->modified();
        // A modified buffer gets a Yes/No/Cancel warning, an unmodified one a question. Yes
        // reloads it in the background, No keeps the text in memory, and Cancel skips the
        // remaining buffers.
        const int answer = showMessageBox(
            this, lookupString(kChangedOnDiskTitle),
            formatString(modified ? kChangedOnDiskModifiedText : kChangedOnDiskText, {name}),
            modified ? MessageBox::kWarningYesNoCancel : MessageBox::kQuestion);
        // Asked once per change: a later focus gain (also one while the reload
        // runs) does not ask again until the file changes once more.
        buffer->setFileTime(onDisk);
        if (answer == MessageBox::kAnswerYes)
            backgroundLoads().start(*buffer, name, &progress_, true);
        else if (answer != MessageBox::kAnswerNo)
            break;
    }
    busy_ = false;
}

// Focus losses, and gains while a check is running, do nothing. Otherwise the check runs before
// the window becomes the active one and its current control moves to the front.
bool MainWindow::focusChanged(bool gained)
{
    if (!gained)
        return true;
    if (busy_)
        return true;
    checkFilesOnDisk();
    mainWindows().activate(*this);
    if (EditControl* control = currentControl()) {
        controlRegistry().moveToFront(*control);
        control->setFocus();
    }
    return true;
}

// --- Layout ---------------------------------------------------------------------------------

bool MainWindow::commandBarShown() const { return settings().showCommandBar.load() != 0; }

// The splitter never rises above the bottom of the information bar plus the command bar, nor drops
// below height() - Splitter::kHeight. While the messages are hidden it sits at that top limit.
// Example: a 22-pixel bar and no command bar give a limit of 22, so a wish of 10 becomes 22.
int MainWindow::clampSplitter(int wished) const
{
    const int bottom = infoBar_->barHeight() + (commandBarShown() ? commandBar_->editHeight() : 0);
    const int y = std::min(wished, height() - Splitter::kHeight);
    return !messageWindowsShown() || y < bottom ? bottom : y;
}

// A square-ish box at the top right, as tall as the information bar, which is kBoxWidth narrower
// than the window.
Rect MainWindow::boxRect() const
{
    return Rect{std::max(0, width() - kBoxWidth), 0, kBoxWidth, infoBar_->barHeight()};
}

// Stacks the parts from the top: information bar, command bar, message area, splitter, then the
// notebook over the rest. laying_ tells winMoveEvent to ignore splitter moves made here. Example:
// height 400, a 22-pixel bar and collapsed messages put the splitter at 22 and give the message
// area a height of max(1, 0) = 1.
void MainWindow::layout()
{
    const int w = width();
    const int h = height();
    if (w == 0 && h == 0)
        return;
    laying_ = true;
    const int info = infoBar_->barHeight();
    infoBar_->setPosition(0, 0);
    infoBar_->setSize(std::max(1, w - kBoxWidth), info);

    int bar = 0;
    if (commandBarShown()) {
        bar = commandBar_->editHeight();
        // The combo box is placed so that its bottom edge lies at info + editHeight().
        commandBar_->setPosition(0, info + bar - kCommandBarHeight);
        commandBar_->setSize(std::max(1, w), kCommandBarHeight);
        commandBar_->setVisible(true);
    } else {
        commandBar_->setVisible(false);
    }

    splitterY_ = clampSplitter(splitterY_);
    splitter_->setCollapsed(!messageWindowsShown());
    splitter_->setPosition(0, splitterY_);
    splitter_->setSize(std::max(1, w), Splitter::kHeight);

    messageArea_->control().setPosition(0, info + bar);
    messageArea_->control().setSize(std::max(1, w), std::max(1, splitterY_ - (info + bar)));

    const int tabsBottom = splitterY_ + Splitter::kHeight;
    tabs_->setPosition(0, tabsBottom);
    tabs_->setSize(std::max(1, w), std::max(1, h - tabsBottom));
    laying_ = false;
    repaint();
    tabs_->repaint();
}

void MainWindow::sizeChanged(int oldWidth, int oldHeight)
{
    FrameWindow::sizeChanged(oldWidth, oldHeight);
    // Layout is skipped while infoBar_ or messageArea_ has not been made yet.
    if (infoBar_ && messageArea_)
        layout();
}

void MainWindow::winMoveEvent(const WinMoveEvent& event)
{
    if (laying_ || event.source != splitter_.get() || event.y < 0)
        return;
    // A dragged splitter opens the message window.
    if (!messageWindowsShown())
        showMessageWindows(true);
    // The clamped position is also stored in mainWindowState, which messagesShown and new windows
    // read back.
    splitterY_ = clampSplitter(event.y);
    mainWindowState().setSplitter(splitterY_, mainWindowState().messagesCollapsed());
    layout();
}

void MainWindow::messagesShown(bool shown)
{
    // Reopened messages return to the stored splitter position.
    if (shown)
        splitterY_ = mainWindowState().splitterPosition();
    layout();
    if (shown)
        messageArea_->showLatest();
}

void MainWindow::paint(const Rect& area, Graphics& surface)
{
    FrameWindow::paint(area, surface);
    const Rect box = boxRect();
    surface.setBackground(Palette::buttonFace());
    surface.fillRect(box.x, box.y, box.width, box.height);
    // Sunken while the command bar is hidden.
    surface.drawBevelFrame(box.x, box.y, box.width, box.height, commandBarShown());
    surface.selectDefaultFont();
    surface.setForeground(0);
    // Centres the letter "Z" in the box, both across and down.
    const int baseline = box.y + (box.height - surface.fontHeight()) / 2 + surface.descent();
    surface.drawTextOver(box.x + (box.width - surface.textWidth("Z")) / 2, baseline, "Z");
}

// --- Command bar -----------------------------------------------------------------------------

void MainWindow::toggleCommandBar()
{
    // Flips the shared showCommandBar setting, lays this window out again, and gives focus to
    // whichever of the command bar or the current control is now in view.
    settings().showCommandBar.store(commandBarShown() ? 0 : 1);
    layout();
    if (commandBarShown())
        commandBar_->setFocus();
    else if (EditControl* control = currentControl())
        control->setFocus();
}

void MainWindow::focusCommandBar()
{
    if (!commandBarShown()) {
        settings().showCommandBar.store(1);
        layout();
    }
    commandBar_->setFocus();
}

EventResult MainWindow::mouseEvent(const MouseEvent& event)
{
    if (event.source != this)
        return EventResult::notConsumed;
    // boxPressed_ stays set from a press until the mouse button is released, so a down followed by
    // a double-click toggles the command bar only once.
    if (event.type == MouseEventType::kUp) {
        boxPressed_ = false;
        return EventResult::notConsumed;
    }
    const bool press = event.type == MouseEventType::kDown || event.type == MouseEventType::kDoubleClick;
    if (!press || !boxRect().contains(event.position) || boxPressed_)
        return EventResult::notConsumed;
    boxPressed_ = true;
    toggleCommandBar();
    return EventResult::consumed;
}

EventResult MainWindow::keyEvent(const KeyEvent& event)
{
    if (event.source != commandBar_.get())
        return EventResult::notConsumed;
    if (event.key == KeyCode::kReturn || event.key == KeyCode::kEnter) {
        enterCommand();
        return EventResult::consumed;
    }
    // Tab moves focus from the command bar to the current edit control.
    if (event.key == KeyCode::kTab) {
        if (EditControl* control = currentControl())
            control->setFocus();
        return EventResult::consumed;
    }
    return EventResult::notConsumed;
}

void MainWindow::enterCommand()
{
    const std::string command = commandBar_->text();
    if (command.empty())
        return;
    // A command is added to the list only when it differs from the last item, so entering "save"
    // twice leaves one entry. It is always passed to mainWindowState and queued in the current
    // control.
    const int count = commandBar_->count();
    if (count == 0 || commandBar_->itemText(count - 1) != command)
        commandBar_->select(commandBar_->addItem(command));
    mainWindowState().addCommand(command);
    if (EditControl* control = currentControl())
        control->queueCommand(command);
}

// --- Requests ---------------------------------------------------------------------------------

std::intptr_t MainWindow::userRequest(int kind, void* datum)
{
    // Every kind answers 0 except kMessageBox, which answers the box's result; datum is cast to
    // the type its kind implies.
    switch (kind) {
    case kRebuildWindowMenu:
        for (MainWindow* window : mainWindows().windows())
            window->rebuildWindowMenu();
        return 0;
    case kRebuildMenuBar:
        rebuildMenuBar();
        updateTitle();
        return 0;
    case kCheckMenuItem: {
        const auto* item = static_cast<const MenuItemState*>(datum);
        checkMenuItem(item->id, item->on);
        return 0;
    }
    case kEnableMenuItem: {
        const auto* item = static_cast<const MenuItemState*>(datum);
        enableMenuItem(item->id, item->on);
        return 0;
    }
    case kPreferences:
        showMessageBox(this, lookupString(kPreferencesTitle), lookupString(kPreferencesMissingText),
                       MessageBox::kInformation);
        return 0;
    case kMessageBox: {
        const auto* box = static_cast<const MessageBoxRequest*>(datum);
        return showMessageBox(this, box->title, box->message, box->type);
    }
    default:
        // The toolbar's requests come with the toolbar.
        return FrameWindow::userRequest(kind, datum);
    }
}

}  // namespace zav
