/*
 * Runs the commands an edit control answers itself against the control given at construction.
 * answer looks the call's number up in a handler table that is built once, on first use. A known
 * command yields the handler's node, where a null node means no result or arguments that were
 * missing. Handlers read their named arguments in a fixed order and stop at the first one that is
 * missing, and dialog handlers write their answers back into the caller's variables through store.
 * Work that touches the view window is sent to the user-interface thread and the handler waits for
 * it, so the lambdas capture locals by reference.
 */
#include "editwindow/EditControlCommands.h"

#include "base/UserInterface.h"
#include "buffer/BufferSaving.h"
#include "buffer/FileError.h"
#include "buffer/TextBuffer.h"
#include "commands/CommandCall.h"
#include "commands/CommandHandlers.h"
#include "dialogs/DialogRequests.h"
#include "script/Evaluator.h"
#include "syntax/Syntax.h"
#include "syntax/SyntaxList.h"
#include "syntax/ViewColoring.h"
#include "view/AsciiView.h"
#include "view/HexView.h"
#include "editwindow/EditControl.h"
#include "editwindow/ViewPaging.h"
#include "editwindow/ViewWindow.h"

#include <string>
#include <vector>

namespace zav {

namespace {

// "%s needs the editor's main window".
constexpr int kNeedsMainWindow = 263;
// Where the snapshot command appends, in the current directory.
constexpr const char* kSnapshotFile = "snap";

// Result nodes pass true as the factory's second argument. The nodes stored back into the caller's
// variables below use the factories' default instead.
NodePtr integer(std::int32_t value) { return ScriptNode::makeInteger(value, true); }

NodePtr text(std::string value) { return ScriptNode::makeString(std::move(value), true); }

// Runs work on the user-interface thread and waits for it.
template <typename Work>
void onWindowThread(Work&& work)
{
    userInterface().sendRequest(std::forward<Work>(work));
}

// The file dialogs' type list: the languages of the syntax file, and the entry of
// the text view's language.
FileRequest fileRequest(const EditControl& control, std::string title, std::string fileName)
{
    std::vector<FileType> languages;
    // Stays -1 when the views are not created yet, when the text view has no colouring, or when
    // its syntax is not in the list. fileFilterIndex receives it together with the count.
    int selected = -1;
    const SyntaxList& list = syntaxList();
    // The text view exists only after the views are created, so the colouring is looked up only
    // then.
    const ViewColoring* coloring = control.viewsCreated() ? ViewColoring::of(control.textView()) : nullptr;
    for (std::size_t i = 0; i < list.count(); ++i) {
        const Syntax* language = list.at(i);
        // Types are pushed in the list's order, so index i of languages is index i of the syntax
        // list, which is what makes selected usable as a filter position.
        languages.push_back(FileType{language->name(), language->extensions()});
        if (coloring && coloring->syntax() == language)
            selected = static_cast<int>(i);
    }
    FileRequest request;
    request.title = std::move(title);
    request.fileName = std::move(fileName);
    request.filters = fileFilters(languages);
    request.filterIndex = fileFilterIndex(selected, static_cast<int>(languages.size()));
    return request;
}

}  // namespace

// It is a friend of EditControlCommands, so its table can name the private handlers. The
// function-local static is built once, on the first call, and its initialisation is thread-safe
// under C++ rules.
class EditControlCommandTable {
public:
    static const CommandHandlers<EditControlCommands>& handlers()
    {
        using C = EditControlCommands;
        static const CommandHandlers<EditControlCommands> table{
            {"getCurrentControlId", &C::getCurrentControlId},
            {"queryLineDialog", &C::queryLineDialog},
            {"window", &C::window},
            {"aboutDialog", &C::aboutDialog},
            {"loadDialog", &C::loadDialog},
            {"saveDialog", &C::saveDialog},
            {"saveFile", &C::saveFile},
            {"saveFileAs", &C::saveFileAs},
            {"nextView", &C::nextView},
            {"setView", &C::setView},
            {"queryView", &C::queryView},
            {"resetViewWin", &C::resetViewWin},
            {"pageDown", &C::pageDown},
            {"pageUp", &C::pageUp},
            {"screenLineDown", &C::screenLineDown},
            {"screenLineUp", &C::screenLineUp},
            {"snapshot", &C::snapshot},
            {"popupWindow", &C::popupWindow},
            {"regenerateSections", &C::regenerateSections},
            // The dialogs of the main window (the frame's tabs are the main window's
            // own commands).
            {"searchDialog", &C::needsMainWindow},
            {"replaceDialog", &C::needsMainWindow},
            {"printFile", &C::needsMainWindow},
            {"printDialog", &C::needsMainWindow},
        };
        return table;
    }
};

// An unknown command answers nullopt, which differs from a handler's null node, so the caller can
// tell a command that is not the control's from one that was done but has no value.
std::optional<NodePtr> EditControlCommands::answer(CommandCall& call)
{
    const auto handler = EditControlCommandTable::handlers().find(call.number());
    if (!handler)
        return std::nullopt;
    return (this->*handler)(call);
}

NodePtr EditControlCommands::getCurrentControlId(CommandCall&) { return integer(control_.controlId()); }

// Reads title, query and data in that order, and each is looked up only when the one before it was
// present. It answers 1 with the typed line stored into data, 0 when the dialog is cancelled, and
// null when an argument is missing or the store fails.
NodePtr EditControlCommands::queryLineDialog(CommandCall& call)
{
    const std::string* title = call.string("title");
    const std::string* query = title ? call.string("query") : nullptr;
    const ScriptNode* data = query ? call.value("data") : nullptr;
    if (!data)
        return nullptr;
    // A text already in the variable is offered to be changed.
    const std::string preset = data->kind() == NodeKind::String ? data->text() : std::string();
    const std::optional<std::string> line = requestLine(&control_, *title, *query, preset);
    if (!line)
        return integer(0);
    if (!call.store("data", ScriptNode::makeString(*line)))
        return nullptr;
    return integer(1);
}

NodePtr EditControlCommands::window(CommandCall&)
{
    requestLine(&control_, "hejsan", "Hej igen", "test");
    return nullptr;
}

NodePtr EditControlCommands::aboutDialog(CommandCall&)
{
    requestAbout(&control_);
    return nullptr;
}

// A missing title or filename answers null before any dialog opens. A cancelled dialog answers an
// empty string rather than null.
NodePtr EditControlCommands::loadDialog(CommandCall& call)
{
    const std::string* title = call.string("title");
    const std::string* fileName = title ? call.string("filename") : nullptr;
    if (!fileName)
        return nullptr;
    const std::optional<FileChoice> choice = requestOpenFile(&control_, fileRequest(control_, *title, *fileName));
    return text(choice ? choice->path : std::string());
}

// encoding is read as any value, so a non-integer still counts as present. In that case the
// buffer's own encoding is offered: a string presets the buffer's encoding, while an integer
// presets itself.
NodePtr EditControlCommands::saveDialog(CommandCall& call)
{
    const std::string* title = call.string("title");
    const std::string* fileName = title ? call.string("filename") : nullptr;
    const ScriptNode* encoding = fileName ? call.value("encoding") : nullptr;
    if (!encoding)
        return nullptr;
    FileRequest request = fileRequest(control_, *title, *fileName);
    request.encoding =
        encoding->kind() == NodeKind::Integer ? encoding->value() : control_.buffer().encoding();
    const std::optional<FileChoice> choice = requestSaveFile(&control_, request);
    if (!choice)
        return text(std::string());
    // The chosen encoding is written back before the path is answered. If that store fails, the
    // call answers null and the chosen path is dropped.
    if (!call.store("encoding", ScriptNode::makeInteger(choice->encoding)))
        return nullptr;
    return text(choice->path);
}

void EditControlCommands::reportSaveError(int code) const
{
    if (code == FileError::kNone || code == FileError::kCancelled)
        return;
    // Shows the code's error text with the buffer's name as a warning.
    userInterface().showMessage(fileErrorText(code), control_.buffer().name(), MessageBox::kWarning);
}

NodePtr EditControlCommands::saveFile(CommandCall&)
{
    TextBuffer& buffer = control_.buffer();
    const std::string name = buffer.name();
    // A text without a file asks the scripts for a name.
    if (!buffer.hasName() || name.starts_with('*'))
        control_.executeCommand("fileSaveDialog();");
    else
        reportSaveError(saveBuffer(buffer));
    return nullptr;
}

// Saves only when both filename and an integer encoding are present; otherwise nothing is saved
// and nothing is reported.
NodePtr EditControlCommands::saveFileAs(CommandCall& call)
{
    const std::string* fileName = call.string("filename");
    const std::optional<std::int32_t> encoding = fileName ? call.integer("encoding") : std::nullopt;
    if (encoding)
        reportSaveError(saveBufferAs(control_.buffer(), *fileName, *encoding));
    return nullptr;
}

NodePtr EditControlCommands::nextView(CommandCall&)
{
    // Toggles between the views: from the text view to the hex view, and from any other current
    // view to the text view.
    if (control_.currentView() == control_.text_.get())
        control_.switchView(*control_.hex_);
    else
        control_.switchView(*control_.text_);
    return nullptr;
}

NodePtr EditControlCommands::setView(CommandCall& call)
{
    // 1 selects the hex view and any other integer selects the text view. A missing or non-integer
    // view argument changes nothing.
    if (const std::optional<std::int32_t> view = call.integer("view")) {
        if (*view == 1)
            control_.switchView(*control_.hex_);
        else
            control_.switchView(*control_.text_);
    }
    return nullptr;
}

NodePtr EditControlCommands::queryView(CommandCall&)
{
    // Uses the same numbers as setView: 1 for the hex view, 0 otherwise.
    return integer(control_.currentView() == control_.hex_.get() ? 1 : 0);
}

NodePtr EditControlCommands::resetViewWin(CommandCall& call)
{
    const std::optional<std::int32_t> keepWindowStart = call.integer("keepWindowStart");
    if (!keepWindowStart)
        return nullptr;
    View& view = *control_.currentView();
    // The cursor is reset on the command's thread before the window work is sent, so the repaint
    // that follows already sees the new cursor.
    if (*keepWindowStart == 0)
        view.resetCursor();
    onWindowThread([&] {
        ViewWindow& window = control_.viewWindow();
        if (*keepWindowStart == 0) {
            window.scrollToLine(1);
            window.setHorizontalOffset(0);
        }
        // Runs in both cases, so the window redraws even when it keeps its start.
        window.invalidateLines();
    });
    return nullptr;
}

NodePtr EditControlCommands::pageDown(CommandCall&)
{
    // The current view is fetched inside the work, on the user-interface thread, so it is the view
    // shown when the paging runs.
    onWindowThread([&] { zav::pageDown(control_.viewWindow(), *control_.currentView()); });
    return nullptr;
}

NodePtr EditControlCommands::pageUp(CommandCall&)
{
    onWindowThread([&] { zav::pageUp(control_.viewWindow(), *control_.currentView()); });
    return nullptr;
}

NodePtr EditControlCommands::screenLineDown(CommandCall&)
{
    onWindowThread([&] { zav::screenLineDown(control_.viewWindow(), *control_.currentView()); });
    return nullptr;
}

NodePtr EditControlCommands::screenLineUp(CommandCall&)
{
    onWindowThread([&] { zav::screenLineUp(control_.viewWindow(), *control_.currentView()); });
    return nullptr;
}

NodePtr EditControlCommands::snapshot(CommandCall&)
{
    // kSnapshotFile is a relative name, so the file is resolved against the process's current
    // directory.
    onWindowThread([&] { appendSnapshot(control_.viewWindow(), *control_.currentView(), kSnapshotFile); });
    return nullptr;
}

NodePtr EditControlCommands::popupWindow(CommandCall& call)
{
    // The message pointer stays valid inside the lambda because onWindowThread waits for the work
    // to finish. Without a text argument, nothing is shown.
    if (const std::string* message = call.string("text"))
        onWindowThread([&] { control_.showPopupWindow(*message); });
    return nullptr;
}

NodePtr EditControlCommands::regenerateSections(CommandCall&)
{
    // The control shows no section list, so there is nothing to rebuild.
    return nullptr;
}

// Shared by every command that belongs to the main window. It reports error kNeedsMainWindow with
// the command's name and answers null.
NodePtr EditControlCommands::needsMainWindow(CommandCall& call)
{
    call.evaluator().reportRuntimeError(kNeedsMainWindow, call.name());
    return nullptr;
}

}  // namespace zav
