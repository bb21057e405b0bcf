/*
 * Runs script commands against one buffer with no window: the control answers its own table first
 * (saving, view switching, its id, refusals for window-only commands) and hands every other
 * command to the current one of its two views. Both views share the control's HeadlessHolder,
 * which queues hook command strings that run only after a command string completes. Before each
 * command the current view remembers its cursor and clears its marked range; after it, stale
 * blocks and highlights are dropped.
 */
#include "view/HeadlessControl.h"

#include "base/UserInterface.h"
#include "buffer/BufferSaving.h"
#include "buffer/FileError.h"
#include "buffer/TextBuffer.h"
#include "commands/BuiltinCommands.h"
#include "commands/CommandCall.h"
#include "commands/CommandHandlers.h"
#include "script/CommandString.h"
#include "script/Evaluator.h"
#include "state/EditorSettings.h"
#include "view/AsciiView.h"
#include "view/HexView.h"

#include <atomic>

namespace zav {

namespace {

constexpr int kNeedsWindow = 257;

NodePtr integer(std::int32_t value)
{
    return ScriptNode::makeInteger(value, true);
}

}  // namespace

// Ids come from a process-wide atomic counter, so controls made on different threads never share
// one; the first is 0.
int takeControlId()
{
    static std::atomic<int> next{0};
    return next.fetch_add(1);
}

class HeadlessControlCommands {
public:
    static const CommandHandlers<HeadlessControl>& table()
    {
        using C = HeadlessControl;
        static const CommandHandlers<HeadlessControl> handlers{
            {"getCurrentControlId", &C::getCurrentControlId},
            {"saveFile", &C::saveFile},
            {"saveFileAs", &C::saveFileAs},
            {"nextView", &C::nextView},
            {"setView", &C::setView},
            {"queryView", &C::queryView},
            {"resetViewWin", &C::resetViewWin},
            // What only a window can do.
            {"queryLineDialog", &C::needsWindow},
            {"pageDown", &C::needsWindow},
            {"pageUp", &C::needsWindow},
            {"nextTab", &C::needsWindow},
            {"prevTab", &C::needsWindow},
            {"searchDialog", &C::needsWindow},
            {"replaceDialog", &C::needsWindow},
            {"saveDialog", &C::needsWindow},
            {"loadDialog", &C::needsWindow},
            {"snapshot", &C::needsWindow},
            {"screenLineDown", &C::needsWindow},
            {"screenLineUp", &C::needsWindow},
            {"regenerateSections", &C::needsWindow},
            {"printFile", &C::needsWindow},
            {"printDialog", &C::needsWindow},
            {"popupWindow", &C::needsWindow},
            {"aboutDialog", &C::needsWindow},
            {"window", &C::needsWindow},
        };
        return handlers;
    }
};

// Members are built in declaration order, so holder_ and metrics_ exist before the views take
// their addresses, and both views exist before current_ picks one.
HeadlessControl::HeadlessControl(TextBuffer& buffer, bool longLines)
    : buffer_(buffer),
      id_(takeControlId()),
      text_(std::make_unique<AsciiView>(&holder_, buffer, nullptr, metrics_)),
      hex_(std::make_unique<HexView>(&holder_, buffer, nullptr)),
      current_(longLines ? static_cast<View*>(hex_.get()) : text_.get())
{
    holder_.setCurrentView(current_);
    holder_.setExecutor(this);
}

HeadlessControl::~HeadlessControl()
{
    // Clearing the executor first makes runPending skip any hooks still queued while the members
    // are torn down.
    holder_.setExecutor(nullptr);
}

void HeadlessControl::run(std::string_view text)
{
    executeCommandString(*this, text);
    holder_.runPending();
}

NodePtr HeadlessControl::execute(const std::string& name, VariableTable& arguments, Evaluator& evaluator,
                                 int builtinNumber)
{
    current_->rememberCursor();
    current_->clearMarkedRange();
    NodePtr result;
    {
        CommandCall call(name, arguments, evaluator, builtinNumber);
        // A command the control answers itself ends here, after the same post-command checks,
        // without reaching the view.
        if (std::optional<NodePtr> answered = answer(call)) {
            afterCommand();
            return std::move(*answered);
        }
    }
    result = current_->execute(name, arguments, evaluator, builtinNumber);
    // A conversion replaces the text without telling the views: the other one
    // starts afresh too.
    static const int convertNumber = findBuiltinCommand("convertBufferFromUnicode")->number;
    // The builtin number is looked up once; a call not resolved to a builtin (negative number) is
    // matched by name instead.
    if (builtinNumber == convertNumber || (builtinNumber < 0 && name == "convertBufferFromUnicode")) {
        text_->resync();
        hex_->resync();
    }
    afterCommand();
    return result;
}

std::optional<NodePtr> HeadlessControl::answer(CommandCall& call)
{
    const auto handler = HeadlessControlCommands::table().find(call.number());
    if (!handler)
        return std::nullopt;
    return (this->*handler)(call);
}

void HeadlessControl::afterCommand()
{
    View& view = *current_;
    const Position cursor = view.getPosition();
    // Example: a block from 10 to 20 with the cursor moved to 15 is reset; with the cursor at 20
    // it stays. A start of -1 is treated as no block.
    if (settings().persistentblocks.load() == 0 && !view.isMarking() && view.getBlockStart() != -1 &&
        cursor != view.getBlockStart() && cursor != view.getBlockEnd())
        view.resetMark();
    if (view.highlightPosition() != -1 && cursor != view.highlightValue())
        view.clearHighlight();
}

void HeadlessControl::showView(View& view)
{
    // Showing the view already current skips the move but still refreshes and queues the hook.
    if (&view != current_) {
        view.jumpToPosition(current_->getPosition());
        current_ = &view;
        holder_.setCurrentView(current_);
    }
    holder_.refresh(true);
    // Queued, not run: the hook runs from runPending, and only when the script defines it.
    holder_.executeCommand(current_ == hex_.get() ? "viewChanged(1);" : "viewChanged(0);");
}

bool HeadlessControl::reportSaveError(int code)
{
    if (code == FileError::kNone)
        return false;
    // Stays set for the control's life; nothing here clears it.
    saveFailed_ = true;
    userInterface().showMessage(fileErrorText(code), buffer_.name(), MessageBox::kWarning);
    return true;
}

NodePtr HeadlessControl::getCurrentControlId(CommandCall&)
{
    return integer(id_);
}

NodePtr HeadlessControl::saveFile(CommandCall&)
{
    reportSaveError(saveBuffer(buffer_));
    return nullptr;
}

NodePtr HeadlessControl::saveFileAs(CommandCall& call)
{
    const std::string* fileName = call.string("filename");
    // Encoding is read only when a filename was given; without both, nothing is saved and no error
    // is set.
    const std::optional<std::int32_t> encoding = fileName ? call.integer("encoding") : std::nullopt;
    if (encoding)
        reportSaveError(saveBufferAs(buffer_, *fileName, *encoding));
    return nullptr;
}

NodePtr HeadlessControl::nextView(CommandCall&)
{
    showView(current_ == text_.get() ? static_cast<View&>(*hex_) : static_cast<View&>(*text_));
    return nullptr;
}

NodePtr HeadlessControl::setView(CommandCall& call)
{
    if (const std::optional<std::int32_t> view = call.integer("view"))
        showView(*view == 1 ? static_cast<View&>(*hex_) : static_cast<View&>(*text_));
    return nullptr;
}

NodePtr HeadlessControl::queryView(CommandCall&)
{
    return integer(current_ == hex_.get() ? 1 : 0);
}

NodePtr HeadlessControl::resetViewWin(CommandCall& call)
{
    const std::optional<std::int32_t> keepWindowStart = call.integer("keepWindowStart");
    // Only an explicit keepWindowStart of 0 resets the cursor; a missing argument or any other
    // value does nothing.
    if (keepWindowStart && *keepWindowStart == 0)
        current_->resetCursor();
    return nullptr;
}

NodePtr HeadlessControl::needsWindow(CommandCall& call)
{
    // Reports error kNeedsWindow with the command's name through the evaluator instead of
    // blocking; the command yields null.
    call.evaluator().reportRuntimeError(kNeedsWindow, call.name());
    return nullptr;
}

}  // namespace zav
