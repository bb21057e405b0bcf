#include "shell/EditorUserInterface.h"

#include "dialogs/DialogRequests.h"
#include "shell/MainWindowList.h"
#include "shell/MainWindow.h"
#include "toolkit/Desktop.h"
#include "view/View.h"
#include "editwindow/EditControl.h"
#include "editwindow/ViewWindow.h"

namespace zav {

namespace {

// Brings the match to be replaced (the cursor of the window's current control) on
// screen, and answers the screen rectangle of its row, which the question keeps
// clear of. The replacing command holds no lock while it asks.
std::optional<Rect> showMatchLine(MainWindow* window)
{
    EditControl* control = window ? window->currentControl() : nullptr;
    View* view = control ? control->currentView() : nullptr;
    if (!view)
        return std::nullopt;
    ViewWindow& shown = control->viewWindow();
    shown.makeCursorVisible();
    const Position row = view->getLine() - shown.windowStartLine();
    if (row < 0 || row >= shown.windowLines())
        return std::nullopt;
    const int height = shown.lineHeight();
    const int top = static_cast<int>(row) * height;
    const Point corner = shown.mapPoint({0, shown.height() - top - height}, Desktop::instance());
    return Rect{corner.x, corner.y, shown.width(), height};
}

}  // namespace

EditorUserInterface::EditorUserInterface() : toolkit_(userInterface()) { setUserInterface(this); }

EditorUserInterface::~EditorUserInterface() { setUserInterface(&toolkit_); }

int EditorUserInterface::showMessage(std::string_view title, std::string_view text, int type)
{
    return toolkit_.showMessage(title, text, type);
}

void EditorUserInterface::copyToClipboard(std::string_view bytes) { toolkit_.copyToClipboard(bytes); }

std::optional<std::string> EditorUserInterface::pasteFromClipboard() { return toolkit_.pasteFromClipboard(); }

std::optional<UserInterface::PastedText> EditorUserInterface::pasteTextFromClipboard()
{
    return toolkit_.pasteTextFromClipboard();
}

void EditorUserInterface::sendRequest(const std::function<void()>& request) { toolkit_.sendRequest(request); }

void EditorUserInterface::postRequest(std::function<void()> request) { toolkit_.postRequest(std::move(request)); }

ScreenSize EditorUserInterface::screenSize() const { return toolkit_.screenSize(); }

int EditorUserInterface::askReplace(const ReplaceQuestion& question)
{
    int answer = ReplaceAnswer::kCancel;
    // The active window is the user-interface thread's to read.
    toolkit_.sendRequest([&] {
        MainWindow* window = mainWindows().active();
        const QueryReplaceDialog::Question asked{std::string(question.found), std::string(question.replacement),
                                                 question.multiFile, showMatchLine(window)};
        answer = requestReplaceAnswer(window, asked);
    });
    return answer;
}

}  // namespace zav
