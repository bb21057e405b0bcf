#include "commands/MacroRecorder.h"

#include "script/ScriptModule.h"
#include "script/TErrorCollector.h"

#include <array>
#include <memory>
#include <mutex>

namespace zav {

namespace {

constexpr std::string_view kUndoBlockStart = "  startUndoBlock();\n";
constexpr std::string_view kUndoBlockEnd = "  endUndoBlock();\n";

// Commands that report state changes (the editor queues them itself), open
// dialogs, copy the macro, or run a clipboard's script (whose commands are
// recorded one by one as they run) are never recorded.
constexpr std::array<std::string_view, 10> kLeftOut{
    "searchDialog", "replaceDialog", "undoAvailable", "redoAvailable", "blockMarked",
    "columnBlockSet", "viewChanged", "copyMacroToClipboard", "fileDialog", "executeZFrom",
};

bool leftOut(std::string_view command)
{
    for (const std::string_view part : kLeftOut)
        if (command.find(part) != std::string_view::npos)
            return true;
    return false;
}

}  // namespace

void MacroRecorder::start()
{
    recording_ = true;
    text_ = kUndoBlockStart;
    lengthBeforeCurrent_ = text_.size();
}

void MacroRecorder::beginCommand(std::string_view command)
{
    lengthBeforeCurrent_ = text_.size();
    if (!recording_ || leftOut(command))
        return;
    text_ += "  ";
    text_ += command;
    text_ += '\n';
}

std::optional<std::string> MacroRecorder::end()
{
    if (!recording_)
        return std::nullopt;
    recording_ = false;
    text_.resize(lengthBeforeCurrent_);
    text_ += kUndoBlockEnd;
    lengthBeforeCurrent_ = text_.size();
    return text_;
}

std::string MacroRecorder::functionText(std::string_view statements)
{
    std::string text = "recordedMacro()\n{\n";
    text += statements;
    text += "}\n";
    return text;
}

void MacroRecorder::install(std::string_view statements)
{
    static std::mutex mutex;
    static std::unique_ptr<ScriptModule> installed;
    const std::lock_guard lock(mutex);
    if (installed)
        destroyModule(std::move(installed));
    installed = openModule(functionText(statements), ScriptModule::Kind::Text, errorCollector(), 0);
}

}  // namespace zav
