/*
 * Hands each dialog to the user-interface thread through userInterface().sendRequest and returns
 * what the dialog answered.
 */
#include "dialogs/DialogRequests.h"

#include "platform/Directories.h"
#include "base/UserInterface.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/QueryLineDialog.h"

namespace zav {

namespace {

// Runs the dialog on the user-interface thread and hands its answer back.
template <typename Question>
auto onUserInterfaceThread(Question&& dialog) -> decltype(dialog())
{
    // Default-constructed so there is a value to return. The lambda captures it and the arguments
    // by reference, which holds only because the caller waits for the request to finish.
    decltype(dialog()) answer{};
    userInterface().sendRequest([&] { answer = dialog(); });
    return answer;
}

}  // namespace

std::optional<std::string> requestLine(AWindow* owner, std::string_view title, std::string_view query,
                                       std::string_view preset)
{
    return onUserInterfaceThread([&] { return QueryLineDialog::ask(owner, title, query, preset); });
}

void requestAbout(AWindow* owner)
{
    // There is no answer to carry back, so the request goes straight to sendRequest. The program
    // directory and the start time feed the picture and the running time.
    userInterface().sendRequest([&] { AboutDialog::open(owner, Directories::programDirectory(), Directories::startTime()); });
}

std::optional<FileChoice> requestOpenFile(AWindow* owner, const FileRequest& request)
{
    return onUserInterfaceThread([&] { return FileDialogs::open(owner, request); });
}

std::optional<FileChoice> requestSaveFile(AWindow* owner, const FileRequest& request)
{
    return onUserInterfaceThread([&] { return FileDialogs::save(owner, request); });
}

std::optional<std::string> requestFolder(AWindow* owner, std::string_view title, std::string_view start)
{
    return onUserInterfaceThread([&] { return FileDialogs::chooseFolder(owner, title, start); });
}

int requestReplaceAnswer(AWindow* owner, const QueryReplaceDialog::Question& question)
{
    return onUserInterfaceThread([&] { return QueryReplaceDialog::ask(owner, question); });
}

}  // namespace zav
