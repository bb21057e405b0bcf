#include "shell/EditorUserInterface.h"

#include "dialogs/DialogRequests.h"
#include "shell/MainWindowList.h"
#include "shell/MainWindow.h"

namespace zav {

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
    const QueryReplaceDialog::Question asked{std::string(question.found), std::string(question.replacement),
                                             question.multiFile, std::nullopt};
    int answer = ReplaceAnswer::kCancel;
    // The active window is the user-interface thread's to read.
    toolkit_.sendRequest([&] { answer = requestReplaceAnswer(mainWindows().active(), asked); });
    return answer;
}

}  // namespace zav
