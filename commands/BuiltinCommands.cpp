/*
 * Builds the numbered table of built-in commands from one list of rows at compile time and answers
 * lookups by name or by number. A row's place in kRows gives its number through numberAt, which
 * leaves a gap after 62. findBuiltinCommand(int) reverses that mapping, and the static_asserts tie
 * the row count and the last number to the header's constants. enterBuiltinCommands adds every
 * command to the function table once, turning each parameter string into a parameter list.
 */
#include "commands/BuiltinCommands.h"

#include "script/FunctionTable.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <vector>

namespace zav {

namespace {

using Owner = CommandOwner;

// One entry of the source list. Its place in kRows, not any field, decides the command's number.
struct Row {
    // The exact text that findBuiltinCommand(name) compares against and that goes into the
    // function table.
    std::string_view name;
    // Comma-separated parameter names, where a leading '&' marks a by-reference parameter.
    // parametersOf parses it; an empty string means no parameters.
    std::string_view parameters;
    // Which kind of object answers the command; the rows are grouped by this value.
    Owner owner;
};

// The commands in number order; see the numbering rule in the header.
constexpr Row kRows[] = {
    // Answered by the common commands.
    {"addMenu", "atId, string, menuId", Owner::common},
    {"addMenuItem", "atId, string, command, menuId", Owner::common},
    {"addMenuSeparator", "atId", Owner::common},
    {"addToolButton", "command, bitmap, description, id", Owner::common},
    {"addToolSpace", "", Owner::common},
    {"beginMainMenu", "", Owner::common},
    {"beginPopupMenu", "", Owner::common},
    {"beginSubmenuUpdate", "id, removeItems", Owner::common},
    {"bindKey", "keySeq, command", Owner::common},
    {"browse", "URL", Owner::common},
    {"charToString", "data", Owner::common},
    {"checkMenuItem", "id, checked", Owner::common},
    {"closeActiveWindow", "", Owner::common},
    {"closeControl", "id", Owner::common},
    {"closeFrameWindow", "", Owner::common},
    {"copyTextToClipboard", "text", Owner::common},
    {"createFrameWindow", "", Owner::common},
    {"debug", "", Owner::common},
    {"enableMenuItem", "id, enabled", Owner::common},
    {"endMainMenu", "", Owner::common},
    {"endPopupMenu", "", Owner::common},
    {"endSubmenuUpdate", "", Owner::common},
    {"fileExists", "filename", Owner::common},
    {"findStringFiles", "searchString, options, path, files", Owner::common},
    {"focusCommandBar", "", Owner::common},
    {"getFileId", "filename", Owner::common},
    {"getRecentFile", "pos", Owner::common},
    {"getRecentFilesCount", "", Owner::common},
    {"getScratchName", "", Owner::common},
    {"getSetting", "setting", Owner::common},
    {"getSyntaxCount", "", Owner::common},
    {"getSyntaxNameAtPos", "pos", Owner::common},
    {"getTime", "formatstring", Owner::common},
    {"getWindowCount", "", Owner::common},
    {"getWindowFilename", "pos", Owner::common},
    {"getWindowId", "pos", Owner::common},
    {"getZavDir", "", Owner::common},
    {"isInteger", "arg", Owner::common},
    {"isString", "arg", Owner::common},
    {"leftString", "string, characters", Owner::common},
    {"length", "array", Owner::common},
    {"loadFile", "filename, backgroundLoad, useExisting", Owner::common},
    {"loadModule", "filename, preload", Owner::common},
    {"messageBox", "title, message, &type", Owner::common},
    {"messageWindowDisplay", "show", Owner::common},
    {"messageWindowVisible", "", Owner::common},
    {"midString", "string, start, characters", Owner::common},
    {"popupMenu", "windowObject, x, y", Owner::common},
    {"prefsDialog", "", Owner::common},
    {"print", "data", Owner::common},
    {"replaceStringFiles", "searchString, replaceString, options, path, files", Owner::common},
    {"rightString", "string, characters", Owner::common},
    {"setToolActive", "id, active", Owner::common},
    {"stringToChar", "data", Owner::common},
    {"switchExecutingControl", "id", Owner::common},
    {"switchToControl", "id", Owner::common},
    {"switchToFile", "filename", Owner::common},
    {"toInt", "data", Owner::common},
    {"toLower", "value", Owner::common},
    {"toString", "data", Owner::common},
    {"toUpper", "value", Owner::common},
    {"unloadModule", "filename", Owner::common},
    {"updateMainMenu", "", Owner::common},
    {"updateSetting", "setting, update", Owner::common},
    // Answered by every view.
    {"beginMark", "", Owner::view},
    {"blockMarked", "isMarked", Owner::view},
    {"charLeft", "", Owner::view},
    {"charRight", "", Owner::view},
    {"clearSavedPositions", "", Owner::view},
    {"convertBufferFromUnicode", "encoding", Owner::view},
    {"copyBlockToClipboard", "", Owner::view},
    {"copyBlockToZClipboard", "", Owner::view},
    {"cutBlockToClipboard", "", Owner::view},
    {"deleteBlock", "", Owner::view},
    {"deleteCharacter", "", Owner::view},
    {"deleteText", "position, size", Owner::view},
    {"endMark", "", Owner::view},
    {"endUndoBlock", "", Owner::view},
    {"findString", "string, options", Owner::view},
    {"findStringGrep", "string, options, &substrings", Owner::view},
    {"getBlockEnd", "", Owner::view},
    {"getBlockStart", "", Owner::view},
    {"getChar", "position", Owner::view},
    {"getCursorColumn", "", Owner::view},
    {"getEncoding", "", Owner::view},
    {"getFilename", "", Owner::view},
    {"getLine", "", Owner::view},
    {"getLineEnd", "", Owner::view},
    {"getLineStart", "", Owner::view},
    {"getPosition", "", Owner::view},
    {"getScreenUpdate", "", Owner::view},
    {"getText", "position, size", Owner::view},
    {"getTextLength", "", Owner::view},
    {"hasSavedPositions", "", Owner::view},
    {"hasValidBlockMark", "", Owner::view},
    {"highlightCurrentLine", "", Owner::view},
    {"insertString", "string", Owner::view},
    {"jumpToLine", "line", Owner::view},
    {"jumpToNextPos", "", Owner::view},
    {"jumpToNumberedSavedPos", "markNum", Owner::view},
    {"jumpToPosition", "position", Owner::view},
    {"jumpToPrevPos", "", Owner::view},
    {"keepBlock", "keep", Owner::view},
    {"launchProcess", "exefile, arguments, capture, controlId", Owner::view},
    {"lineDown", "", Owner::view},
    {"lineUp", "", Owner::view},
    {"pasteBlockFromClipboard", "", Owner::view},
    {"pasteBlockFromZClipboard", "", Owner::view},
    {"popPos", "", Owner::view},
    {"pushPos", "visible", Owner::view},
    {"readRelease", "", Owner::view},
    {"readRequest", "", Owner::view},
    {"redo", "", Owner::view},
    {"redoAvailable", "hasRedo", Owner::view},
    {"repeatFind", "", Owner::view},
    {"replaceString", "searchString, replaceString, options", Owner::view},
    {"resetMark", "", Owner::view},
    {"rGetChar", "reader, position", Owner::view},
    {"rGetText", "reader, position, size", Owner::view},
    {"saveNumberedPos", "markNum", Owner::view},
    {"savePos", "", Owner::view},
    {"setCursorColumn", "column", Owner::view},
    {"setCursorColumnTmpDisVS", "column", Owner::view},
    {"setScreenUpdate", "active", Owner::view},
    {"startUndoBlock", "", Owner::view},
    {"textModified", "modified", Owner::view},
    {"toDocumentEnd", "", Owner::view},
    {"toDocumentStart", "", Owner::view},
    {"toggleRelativePos", "", Owner::view},
    {"toLineEnd", "", Owner::view},
    {"toLineStart", "", Owner::view},
    {"undo", "", Owner::view},
    {"undoAvailable", "hasUndo", Owner::view},
    // Answered by text views.
    {"getMarkBeginColumn", "", Owner::asciiView},
    {"getMarkEndColumn", "", Owner::asciiView},
    {"getSyntaxName", "", Owner::asciiView},
    {"indent", "position, fromColumn, toColumn", Owner::asciiView},
    {"integrityCheck", "", Owner::asciiView},
    {"setBlockEnd", "position", Owner::asciiView},
    {"setBlockStart", "position", Owner::asciiView},
    {"setDelimitorLines", "lines", Owner::asciiView},
    {"setSyntax", "name", Owner::asciiView},
    {"toggleColumnBlock", "", Owner::asciiView},
    // Answered by hex views.
    {"switchField", "", Owner::hexView},
    // Answered by edit controls.
    {"aboutDialog", "", Owner::editControl},
    {"copyMacroToClipboard", "", Owner::editControl},
    {"copyMacroToZClipboard", "", Owner::editControl},
    {"endMacroRecord", "", Owner::editControl},
    {"executeZFromClipboard", "", Owner::editControl},
    {"executeZFromZClipboard", "", Owner::editControl},
    {"getCurrentControlId", "", Owner::editControl},
    {"isRecording", "", Owner::editControl},
    {"loadDialog", "title, filename", Owner::editControl},
    {"nextTab", "", Owner::editControl},
    {"nextView", "", Owner::editControl},
    {"pageDown", "", Owner::editControl},
    {"pageUp", "", Owner::editControl},
    {"popupWindow", "text", Owner::editControl},
    {"prevTab", "", Owner::editControl},
    {"printDialog", "", Owner::editControl},
    {"printFile", "", Owner::editControl},
    {"queryLineDialog", "title, query, &data", Owner::editControl},
    {"queryView", "", Owner::editControl},
    {"regenerateSections", "", Owner::editControl},
    {"replaceDialog", "", Owner::editControl},
    {"resetViewWin", "keepWindowStart", Owner::editControl},
    {"saveDialog", "title, filename, &encoding", Owner::editControl},
    {"saveFile", "", Owner::editControl},
    {"saveFileAs", "filename, encoding", Owner::editControl},
    {"saveMacro", "filename", Owner::editControl},
    {"screenLineDown", "", Owner::editControl},
    {"screenLineUp", "", Owner::editControl},
    {"searchDialog", "", Owner::editControl},
    {"setView", "view", Owner::editControl},
    {"snapshot", "", Owner::editControl},
    {"startMacroRecord", "", Owner::editControl},
    {"window", "", Owner::editControl},
    // Answered by nobody: a call reports an unknown function.
    {"QP", "", Owner::none},
};

// Adding or removing a row without changing kBuiltinCommandCount fails the build here, so the
// table and the constant cannot drift apart.
static_assert(std::size(kRows) == kBuiltinCommandCount);

// Maps a row index to its command number. Indexes 0 to 61 give 1 to 62, and later ones skip three
// numbers, so index 62 (updateMainMenu) gets 66 and index 63 (updateSetting) gets 67.
constexpr int numberAt(std::size_t index)
{
    // Must agree with the 62 and the 63 to 65 range in findBuiltinCommand(int). Changing one
    // without the other makes number lookups return the wrong row.
    constexpr std::size_t kFirstGap = 62;  // 63, 64 and 65 are not used
    return static_cast<int>(index < kFirstGap ? index + 1 : index + 4);
}

// The last row, QP, must carry the highest number. This catches a row count or a gap that
// disagrees with the header.
static_assert(numberAt(kBuiltinCommandCount - 1) == kHighestBuiltinNumber);

// Runs entirely at compile time, pairing each row with its number, so the table needs no start-up
// work and has static storage duration.
constexpr std::array<BuiltinCommand, kBuiltinCommandCount> makeTable()
{
    std::array<BuiltinCommand, kBuiltinCommandCount> table{};
    for (std::size_t i = 0; i < kBuiltinCommandCount; ++i)
        table[i] = {kRows[i].name, kRows[i].parameters, kRows[i].owner, numberAt(i)};
    return table;
}

constexpr std::array<BuiltinCommand, kBuiltinCommandCount> kTable = makeTable();

// Turns a row's parameter text into a list: items are split at commas, leading spaces are dropped,
// and a leading '&' marks a by-reference parameter. For "title, message, &type" it gives title,
// message and type, the last by reference; an empty text gives an empty list.
std::vector<FunctionParameter> parametersOf(std::string_view list)
{
    std::vector<FunctionParameter> parameters;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        // With no further comma, the rest of the text is taken and the loop ends after this item.
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        while (item.starts_with(' '))
            item.remove_prefix(1);
        const bool byReference = item.starts_with('&');
        if (byReference)
            item.remove_prefix(1);
        parameters.push_back({std::string(item), byReference});
    }
    return parameters;
}

}  // namespace

std::span<const BuiltinCommand> builtinCommands()
{
    // The span refers to the static table, so it stays valid for the whole run of the program.
    return kTable;
}

const BuiltinCommand* findBuiltinCommand(std::string_view name)
{
    // A linear search over every row; the first row whose name matches exactly, case included,
    // wins.
    const auto it = std::find_if(kTable.begin(), kTable.end(), [&](const BuiltinCommand& c) { return c.name == name; });
    return it == kTable.end() ? nullptr : &*it;
}

const BuiltinCommand* findBuiltinCommand(int number)
{
    // Rejects numbers below 1, above the highest and in the unused gap from 63 to 65 before
    // indexing.
    if (number < 1 || number > kHighestBuiltinNumber || (number >= 63 && number <= 65))
        return nullptr;
    // The reverse of numberAt: 62 maps to index 61 and 66 maps to index 62.
    return &kTable[static_cast<std::size_t>(number <= 62 ? number - 1 : number - 4)];
}

void enterBuiltinCommands()
{
    // std::call_once makes repeated or concurrent calls add the commands only once.
    static std::once_flag entered;
    std::call_once(entered, [] {
        // Each command is entered with no function pointer and kNoModule, carrying its number from
        // the table.
        for (const BuiltinCommand& command : kTable)
            functionTable().addFunction(std::string(command.name), parametersOf(command.parameters), nullptr,
                                        kNoModule, command.number);
    });
}

}  // namespace zav
