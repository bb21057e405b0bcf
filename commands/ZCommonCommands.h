#pragma once

#include "script/ZCommandExecutor.h"

namespace zav {

class CommandCall;

// The end of every executor chain: the commands that need no view (the language's
// value and text commands, settings, modules, output, messages and the like), and
// the report of every command that no executor answered (string 37 with its name).
// One instance serves the whole process; it keeps no state of its own, so any
// thread may run commands through it.
class ZCommonCommands : public ZCommandExecutor {
public:
    NodePtr execute(const std::string& name, VariableTable& arguments, Evaluator& evaluator,
                    int builtinNumber) override;

private:
    friend class CommonCommandHandlers;

    NodePtr bindKey(CommandCall& call);
    NodePtr browse(CommandCall& call);
    NodePtr charToString(CommandCall& call);
    NodePtr copyTextToClipboard(CommandCall& call);
    NodePtr debug(CommandCall& call);
    NodePtr fileExists(CommandCall& call);
    NodePtr getScratchName(CommandCall& call);
    NodePtr getSetting(CommandCall& call);
    NodePtr getTime(CommandCall& call);
    NodePtr getZavDir(CommandCall& call);
    NodePtr isInteger(CommandCall& call);
    NodePtr isString(CommandCall& call);
    NodePtr leftString(CommandCall& call);
    NodePtr length(CommandCall& call);
    NodePtr loadModule(CommandCall& call);
    NodePtr messageBox(CommandCall& call);
    NodePtr messageWindowDisplay(CommandCall& call);
    NodePtr messageWindowVisible(CommandCall& call);
    NodePtr midString(CommandCall& call);
    NodePtr print(CommandCall& call);
    NodePtr rightString(CommandCall& call);
    NodePtr stringToChar(CommandCall& call);
    NodePtr toInt(CommandCall& call);
    NodePtr toLower(CommandCall& call);
    NodePtr toString(CommandCall& call);
    NodePtr toUpper(CommandCall& call);
    NodePtr unloadModule(CommandCall& call);
    NodePtr updateSetting(CommandCall& call);
};

// The process's instance, made on first use.
ZCommonCommands& commonCommands();

}  // namespace zav
