/*
 * Serves the script commands that every edit control shares: value conversion, substrings and
 * case, time, files, settings, modules, message output, dialogs, the clipboard and the browser.
 * execute wraps the arguments in a CommandCall and looks the built-in number up first in this
 * file's table, then in the common command registry. When neither has it, execute reports an
 * unknown function. Handlers fetch each argument through the CommandCall, give up with no value
 * when one is missing, and return script nodes made by the integer and string helpers.
 */
#include "commands/ZCommonCommands.h"

#include "base/UserInterface.h"
#include "buffer/BufferRegistry.h"
#include "commands/CommandCall.h"
#include "commands/CommandHandlers.h"
#include "commands/CommonCommandRegistry.h"
#include "commands/KeyBindingTable.h"
#include "commands/TextCommands.h"
#include "platform/Directories.h"
#include "script/Evaluator.h"
#include "script/ModuleList.h"
#include "script/TErrorCollector.h"
#include "script/ZErrorCollector.h"
#include "state/EditorSettings.h"
#include "state/LeadingInteger.h"
#include "state/NamedSettings.h"
#include "tools/Browser.h"
#include "tools/ProcessLaunch.h"
#include "tools/ToolStrings.h"

#include <ctime>
#include <variant>

namespace zav {

namespace {

NodePtr integer(std::int32_t value)
{
    return ScriptNode::makeInteger(value, true);
}

NodePtr string(std::string text)
{
    return ScriptNode::makeString(std::move(text), true);
}

// A one-character string; the zero byte gives the empty string, since it always
// ended a string of this language.
std::string characterText(std::int32_t code)
{
    // Only the low byte counts: 321 gives 0x41, which is "A".
    const auto byte = static_cast<char>(code & 0xFF);
    return byte == 0 ? std::string() : std::string(1, byte);
}

// The argument as a string or an integer, else string 51.
const ScriptNode* textOrNumber(CommandCall& call, std::string_view parameter)
{
    const ScriptNode* value = call.value(parameter);
    // Any kind other than string or integer, such as an array, is reported as the wrong type.
    if (value && !value->is(NodeKind::String) && !value->is(NodeKind::Integer)) {
        call.reportWrongType();
        return nullptr;
    }
    return value;
}

}  // namespace

class CommonCommandHandlers {
public:
    static const CommandHandlers<ZCommonCommands>& table()
    {
        using C = ZCommonCommands;
        // Names in this table take precedence over the common command registry, which execute
        // consults next.
        static const CommandHandlers<ZCommonCommands> handlers{
            {"bindKey", &C::bindKey},
            {"browse", &C::browse},
            {"charToString", &C::charToString},
            {"copyTextToClipboard", &C::copyTextToClipboard},
            {"debug", &C::debug},
            {"fileExists", &C::fileExists},
            {"getScratchName", &C::getScratchName},
            {"getSetting", &C::getSetting},
            {"getTime", &C::getTime},
            {"getZavDir", &C::getZavDir},
            {"isInteger", &C::isInteger},
            {"isString", &C::isString},
            {"leftString", &C::leftString},
            {"length", &C::length},
            {"loadModule", &C::loadModule},
            {"messageBox", &C::messageBox},
            {"messageWindowDisplay", &C::messageWindowDisplay},
            {"messageWindowVisible", &C::messageWindowVisible},
            {"midString", &C::midString},
            {"print", &C::print},
            {"rightString", &C::rightString},
            {"stringToChar", &C::stringToChar},
            {"toInt", &C::toInt},
            {"toLower", &C::toLower},
            {"toString", &C::toString},
            {"toUpper", &C::toUpper},
            {"unloadModule", &C::unloadModule},
            {"updateSetting", &C::updateSetting},
        };
        return handlers;
    }
};

NodePtr ZCommonCommands::execute(const std::string& name, VariableTable& arguments, Evaluator& evaluator,
                                 int builtinNumber)
{
    CommandCall call(name, arguments, evaluator, builtinNumber);
    if (const auto handler = CommonCommandHandlers::table().find(call.number()))
        return (this->*handler)(call);
    if (const CommonCommand* command = findCommonCommand(call.number()))
        return (*command)(call);
    // Reached only when neither table knows the number; the call then yields no value.
    evaluator.reportRuntimeError(RuntimeError::numbered(RuntimeMessage::kUnknownFunction, name));
    return nullptr;
}

// An invalid key string binds nothing, without a message.
NodePtr ZCommonCommands::bindKey(CommandCall& call)
{
    const std::string* keys = call.string("keySeq");
    // Each argument is fetched only when the one before it was, so the first missing one ends the
    // command.
    const std::string* command = keys ? call.string("command") : nullptr;
    if (command)
        keyBindings().bindKey(*keys, *command);
    return nullptr;
}

NodePtr ZCommonCommands::length(CommandCall& call)
{
    const ScriptNode* value = call.value("array");
    if (!value)
        return nullptr;
    // An array counts its elements; a string counts bytes, so an accented letter counts as one.
    if (value->is(NodeKind::Array))
        return integer(static_cast<std::int32_t>(value->elementCount()));
    if (value->is(NodeKind::String))
        return integer(static_cast<std::int32_t>(value->text().size()));
    call.reportWrongType();
    return nullptr;
}

NodePtr ZCommonCommands::toInt(CommandCall& call)
{
    const ScriptNode* value = textOrNumber(call, "data");
    if (!value)
        return nullptr;
    // A string is read through leadingInteger; an integer passes through unchanged.
    return integer(value->is(NodeKind::String) ? leadingInteger(value->text()) : value->value());
}

NodePtr ZCommonCommands::toString(CommandCall& call)
{
    const ScriptNode* value = textOrNumber(call, "data");
    if (!value)
        return nullptr;
    // An integer is written in decimal, so -5 gives "-5".
    return string(value->is(NodeKind::String) ? value->text() : std::to_string(value->value()));
}

NodePtr ZCommonCommands::charToString(CommandCall& call)
{
    const ScriptNode* value = textOrNumber(call, "data");
    if (!value)
        return nullptr;
    // An integer becomes a one-character string, with 65 giving "A"; a string comes back as it is.
    return string(value->is(NodeKind::String) ? value->text() : characterText(value->value()));
}

NodePtr ZCommonCommands::stringToChar(CommandCall& call)
{
    const ScriptNode* value = textOrNumber(call, "data");
    if (!value)
        return nullptr;
    if (value->is(NodeKind::Integer))
        return integer(value->value());
    // The byte is read unsigned, so é (0xE9) gives 233 rather than a negative number; an empty
    // string gives 0.
    return integer(value->text().empty() ? 0 : static_cast<unsigned char>(value->text()[0]));
}

NodePtr ZCommonCommands::isInteger(CommandCall& call)
{
    const ScriptNode* value = call.value("arg");
    // Yields 1 or 0 by the argument's kind; an absent argument gives no value.
    return value ? integer(value->is(NodeKind::Integer) ? 1 : 0) : nullptr;
}

NodePtr ZCommonCommands::isString(CommandCall& call)
{
    const ScriptNode* value = call.value("arg");
    return value ? integer(value->is(NodeKind::String) ? 1 : 0) : nullptr;
}

NodePtr ZCommonCommands::leftString(CommandCall& call)
{
    const std::string* text = call.string("string");
    // The count is asked for only when the text was given, and a result is produced only when both
    // were.
    const auto count = text ? call.integer("characters") : std::nullopt;
    return count ? string(zav::leftString(*text, *count)) : nullptr;
}

NodePtr ZCommonCommands::rightString(CommandCall& call)
{
    const std::string* text = call.string("string");
    const auto count = text ? call.integer("characters") : std::nullopt;
    return count ? string(zav::rightString(*text, *count)) : nullptr;
}

NodePtr ZCommonCommands::midString(CommandCall& call)
{
    const std::string* text = call.string("string");
    const auto start = text ? call.integer("start") : std::nullopt;
    const auto count = start ? call.integer("characters") : std::nullopt;
    return count ? string(zav::midString(*text, *start, *count)) : nullptr;
}

NodePtr ZCommonCommands::toLower(CommandCall& call)
{
    const ScriptNode* value = textOrNumber(call, "value");
    if (!value)
        return nullptr;
    if (value->is(NodeKind::String))
        return string(toLowerText(value->text()));
    const std::int32_t code = value->value();
    // Only codes 0 to 255 are mapped; any other code, such as -1 or 300, comes back unchanged.
    return integer(code >= 0 && code <= 255 ? toLowerCharacter(static_cast<unsigned char>(code)) : code);
}

NodePtr ZCommonCommands::toUpper(CommandCall& call)
{
    const ScriptNode* value = textOrNumber(call, "value");
    if (!value)
        return nullptr;
    if (value->is(NodeKind::String))
        return string(toUpperText(value->text()));
    const std::int32_t code = value->value();
    return integer(code >= 0 && code <= 255 ? toUpperCharacter(static_cast<unsigned char>(code)) : code);
}

NodePtr ZCommonCommands::getTime(CommandCall& call)
{
    const std::string* format = call.string("formatstring");
    // Formats the current time, read at the moment the command runs.
    return format ? string(formatTime(*format, std::time(nullptr))) : nullptr;
}

NodePtr ZCommonCommands::fileExists(CommandCall& call)
{
    const std::string* name = call.string("filename");
    return name ? integer(zav::fileExists(*name) ? 1 : 0) : nullptr;
}

NodePtr ZCommonCommands::print(CommandCall& call)
{
    const ScriptNode* value = textOrNumber(call, "data");
    // An integer is printed in decimal.
    if (value)
        errorCollector().print(value->is(NodeKind::String) ? value->text() : std::to_string(value->value()));
    return nullptr;
}

// The setting remembers whether the user wants the window: showing sets it,
// hiding clears it.
NodePtr ZCommonCommands::messageWindowDisplay(CommandCall& call)
{
    const std::optional<std::int32_t> show = call.integer("show");
    if (!show)
        return nullptr;
    // Without a message collector, only the setting is changed.
    if (ZErrorCollector* collector = messageCollector())
        collector->display(*show != 0);
    // Stored even when there is no collector: 1 for show, 0 for hide.
    settings().messageWindowShown.store(*show != 0 ? 1 : 0);
    return nullptr;
}

NodePtr ZCommonCommands::messageWindowVisible(CommandCall&)
{
    const ZErrorCollector* collector = messageCollector();
    // Yields 0 when there is no message collector.
    return integer(collector && collector->isDisplayed() ? 1 : 0);
}

NodePtr ZCommonCommands::debug(CommandCall&)
{
    // Prints the number of script nodes currently alive, through the same collector that print
    // uses.
    errorCollector().print(std::to_string(ScriptNode::liveCount()));
    return nullptr;
}

NodePtr ZCommonCommands::getSetting(CommandCall& call)
{
    const std::string* key = call.string("setting");
    if (!key)
        return nullptr;
    const SettingValue value = zav::getSetting(*key);
    // A setting comes back as an integer or a string, whichever the variant holds.
    if (const int* number = std::get_if<int>(&value))
        return integer(*number);
    // Any value that is not an int is taken as the string alternative.
    return string(std::get<std::string>(value));
}

NodePtr ZCommonCommands::updateSetting(CommandCall& call)
{
    const std::string* key = call.string("setting");
    const ScriptNode* update = key ? call.value("update") : nullptr;
    if (!update)
        return nullptr;
    // Any other kind of value is passed on as OtherSettingValue, so updateSetting decides whether
    // it is wrong for the key.
    SettingArgument argument = OtherSettingValue{};
    if (update->is(NodeKind::Integer))
        argument = update->value();
    else if (update->is(NodeKind::String))
        argument = update->text();
    // Only a wrong-type result is reported; every other result ends the command silently.
    if (zav::updateSetting(*key, argument) == SettingUpdateResult::wrongType)
        call.reportWrongType();
    return nullptr;
}

NodePtr ZCommonCommands::loadModule(CommandCall& call)
{
    const std::string* name = call.string("filename");
    const auto preload = name ? call.integer("preload") : std::nullopt;
    if (!preload)
        return nullptr;
    // commonCommands() is handed to loadModuleFile together with the name and the preload flag,
    // and the integer it returns is passed back unchanged.
    return integer(moduleList().loadModuleFile(*name, *preload, commonCommands()));
}

NodePtr ZCommonCommands::unloadModule(CommandCall& call)
{
    const std::string* name = call.string("filename");
    // Yields 1 when the module list unloaded the name, otherwise 0.
    return name ? integer(moduleList().unloadModule(*name) ? 1 : 0) : nullptr;
}

NodePtr ZCommonCommands::getScratchName(CommandCall&)
{
    return string(nextScratchName());
}

NodePtr ZCommonCommands::getZavDir(CommandCall&)
{
    std::string directory = Directories::programDirectory();
    // A trailing slash is dropped unless the directory is the root "/" alone.
    if (directory.size() > 1 && directory.ends_with('/'))
        directory.pop_back();
    return string(std::move(directory));
}

NodePtr ZCommonCommands::messageBox(CommandCall& call)
{
    const std::string* title = call.string("title");
    const std::string* message = title ? call.string("message") : nullptr;
    const auto type = message ? call.integer("type") : std::nullopt;
    if (!type)
        return nullptr;
    // The pressed button comes back both ways: in type and as the value.
    const int answer = userInterface().showMessage(*title, *message, *type);
    // When type cannot be stored back, the command yields no value, even though the box has
    // already been shown.
    if (!call.store("type", ScriptNode::makeInteger(answer)))
        return nullptr;
    return integer(answer);
}

NodePtr ZCommonCommands::copyTextToClipboard(CommandCall& call)
{
    if (const std::string* text = call.string("text"))
        userInterface().copyToClipboard(*text);
    return nullptr;
}

NodePtr ZCommonCommands::browse(CommandCall& call)
{
    const std::string* address = call.string("URL");
    if (!address)
        return nullptr;
    if (const int error = zav::browse(*address); error != 0)
        call.evaluator().reportRuntimeError(ToolStrings::kCannotStart,
                                            startFailureText(browseArguments(*address).front(), error));
    return nullptr;
}

ZCommonCommands& commonCommands()
{
    // One instance for the whole process, built on first use.
    static ZCommonCommands instance;
    return instance;
}

}  // namespace zav
