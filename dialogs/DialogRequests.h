#pragma once

// The dialogs as the commands that open them reach them (queryLineDialog,
// aboutDialog, loadDialog, saveDialog, the replace question, the folder browser of
// the multi-file searches). Commands run on their command queue's thread: each of
// these may be called from any thread; the dialog runs on the user-interface thread
// and the caller waits for its answer (on that thread it runs at once). The owner
// is the window the dialog belongs to (nullptr: none); it must outlive the call.

#include "dialogs/FileDialogs.h"
#include "dialogs/QueryReplaceDialog.h"

#include <optional>
#include <string>
#include <string_view>

namespace zav {

class AWindow;

// The line typed, or nothing when the dialog was closed.
std::optional<std::string> requestLine(AWindow* owner, std::string_view title, std::string_view query,
                                       std::string_view preset);
// The about box, with the program directory's picture and the program's start time.
void requestAbout(AWindow* owner);
std::optional<FileChoice> requestOpenFile(AWindow* owner, const FileRequest& request);
std::optional<FileChoice> requestSaveFile(AWindow* owner, const FileRequest& request);
std::optional<std::string> requestFolder(AWindow* owner, std::string_view title, std::string_view start);
// One of ReplaceAnswer.
int requestReplaceAnswer(AWindow* owner, const QueryReplaceDialog::Question& question);

}  // namespace zav
