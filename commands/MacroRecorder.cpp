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

// Whether the command only replays the macro, as a key or menu item does.
bool replaysTheMacro(std::string_view command)
{
    std::string bare;
    for (const char c : command)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            bare += c;
    return bare == "recordedMacro();";
}

// The macro in effect: its module and its statements.
struct InstalledMacro {
    std::mutex mutex;
    std::unique_ptr<ScriptModule> module;
    std::string statements;
};

InstalledMacro& installed()
{
    static InstalledMacro macro;
    return macro;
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
    if (replaysTheMacro(command)) {
        // The new macro replaces the one replayed: it gets that one's statements,
        // not a call of itself.
        InstalledMacro& macro = installed();
        const std::lock_guard lock(macro.mutex);
        text_ += macro.statements;
        return;
    }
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
    InstalledMacro& macro = installed();
    const std::lock_guard lock(macro.mutex);
    if (macro.module)
        destroyModule(std::move(macro.module));
    macro.module = openModule(functionText(statements), ScriptModule::Kind::Text, errorCollector(), 0);
    macro.statements = statements;
}

}  // namespace zav
