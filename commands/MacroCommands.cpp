/*
 * Carries out the macro commands of one edit control against its command queue. A static table
 * maps each command name to a member function, and both answers and execute look the built-in
 * number up there, so only listed commands are served. Recording and the macro text live in the
 * queue. These handlers read or toggle them, write the text to a file or a clipboard, or enqueue a
 * clipboard's text as a new command.
 */
#include "commands/MacroCommands.h"

#include "base/UserInterface.h"
#include "buffer/FileError.h"
#include "commands/CommandCall.h"
#include "commands/CommandHandlers.h"
#include "commands/CommandQueue.h"
#include "commands/MacroRecorder.h"
#include "commands/ZClipboard.h"
#include "platform/AtomicFile.h"

namespace zav {

namespace {

NodePtr integer(std::int32_t value)
{
    return ScriptNode::makeInteger(value, true);
}

// Replaces the file with the text; the file error code, 0 when written.
int writeFile(const std::string& name, std::string_view text)
{
    // If the write fails, the short-circuit means commit is never called.
    platform::AtomicFile file(name);
    if (!file.open())
        return FileError::kCannotOpen;
    if (!file.write(text) || !file.commit())
        return FileError::kCannotWrite;
    return FileError::kNone;
}

}  // namespace

class MacroCommandHandlers {
public:
    static const CommandHandlers<MacroCommands>& table()
    {
        using M = MacroCommands;
        // Built once, on the first call, and shared by every instance.
        static const CommandHandlers<MacroCommands> handlers{
            {"startMacroRecord", &M::startMacroRecord},
            {"endMacroRecord", &M::endMacroRecord},
            {"isRecording", &M::isRecording},
            {"saveMacro", &M::saveMacro},
            {"copyMacroToClipboard", &M::copyMacroToClipboard},
            {"copyMacroToZClipboard", &M::copyMacroToZClipboard},
            {"executeZFromClipboard", &M::executeZFromClipboard},
            {"executeZFromZClipboard", &M::executeZFromZClipboard},
        };
        return handlers;
    }
};

bool MacroCommands::answers(int builtinNumber)
{
    return MacroCommandHandlers::table().find(builtinNumber) != nullptr;
}

NodePtr MacroCommands::execute(CommandCall& call)
{
    const auto handler = MacroCommandHandlers::table().find(call.number());
    // A number not in the table yields nullptr, the same result as a command that has no value.
    return handler ? (this->*handler)(call) : nullptr;
}

NodePtr MacroCommands::startMacroRecord(CommandCall&)
{
    queue_.startMacroRecord();
    return nullptr;
}

NodePtr MacroCommands::endMacroRecord(CommandCall&)
{
    queue_.endMacroRecord();
    return nullptr;
}

NodePtr MacroCommands::isRecording(CommandCall&)
{
    return integer(queue_.isRecording() ? 1 : 0);
}

// Yields 1 when the file was written; 0 when there is no macro, or when the file
// could not be written, which the user is told.
NodePtr MacroCommands::saveMacro(CommandCall& call)
{
    const std::string* fileName = call.string("filename");
    if (!fileName)
        return nullptr;
    // An empty macro text writes no file and yields 0.
    const std::string statements = queue_.macroText();
    if (statements.empty())
        return integer(0);
    // The statements are wrapped by functionText, so the file holds a module that defines
    // recordedMacro.
    if (const int error = writeFile(*fileName, MacroRecorder::functionText(statements))) {
        userInterface().showMessage(fileErrorText(error), *fileName, MessageBox::kWarning);
        return integer(0);
    }
    return integer(1);
}

NodePtr MacroCommands::copyMacroToClipboard(CommandCall&)
{
    userInterface().copyToClipboard(queue_.macroText());
    return nullptr;
}

NodePtr MacroCommands::copyMacroToZClipboard(CommandCall&)
{
    zClipboard().setText(queue_.macroText());
    return nullptr;
}

NodePtr MacroCommands::executeZFromClipboard(CommandCall&)
{
    // The text is queued rather than run here, so it runs as a separate command on the queue. An
    // absent or empty text queues nothing; because recording leaves out executeZFrom, the
    // clipboard's own commands are the ones recorded.
    if (std::optional<std::string> text = userInterface().pasteFromClipboard(); text && !text->empty())
        queue_.enqueueCommand(std::move(*text));
    return nullptr;
}

NodePtr MacroCommands::executeZFromZClipboard(CommandCall&)
{
    if (std::string text = zClipboard().text(); !text.empty())
        queue_.enqueueCommand(std::move(text));
    return nullptr;
}

}  // namespace zav
