#pragma once

#include "script/ScriptNode.h"

namespace zav {

class CommandCall;
class CommandQueue;

// The commands an edit control answers with its command queue: recording a macro
// (startMacroRecord, endMacroRecord, isRecording), saving and copying it
// (saveMacro, copyMacroToClipboard, copyMacroToZClipboard), and running the
// script on a clipboard (executeZFromClipboard, executeZFromZClipboard). They run
// on the queue's thread, as every command of the control does.
class MacroCommands {
public:
    explicit MacroCommands(CommandQueue& queue) : queue_(queue) {}

    // Whether the command with that built-in number is one of these.
    static bool answers(int builtinNumber);
    // Carries one of them out.
    NodePtr execute(CommandCall& call);

private:
    friend class MacroCommandHandlers;

    NodePtr startMacroRecord(CommandCall& call);
    NodePtr endMacroRecord(CommandCall& call);
    NodePtr isRecording(CommandCall& call);
    NodePtr saveMacro(CommandCall& call);
    NodePtr copyMacroToClipboard(CommandCall& call);
    NodePtr copyMacroToZClipboard(CommandCall& call);
    NodePtr executeZFromClipboard(CommandCall& call);
    NodePtr executeZFromZClipboard(CommandCall& call);

    CommandQueue& queue_;
};

}  // namespace zav
