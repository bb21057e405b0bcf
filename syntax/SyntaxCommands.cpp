/*
 * Connects the script commands about languages to the language list and to each view's
 * ViewColoring. The two view commands read or replace the language of the view's colouring, and
 * the two common commands report how many languages the list holds and the name at an index.
 * registerSyntaxCommands installs all four, and the save-time check hook, inside one
 * std::call_once.
 */
#include "syntax/SyntaxCommands.h"

#include "buffer/BufferSaving.h"
#include "commands/CommandCall.h"
#include "commands/CommonCommandRegistry.h"
#include "syntax/SyntaxList.h"
#include "syntax/ViewColoring.h"
#include "view/View.h"
#include "view/ViewCommandRegistry.h"

#include <mutex>

namespace zav {

namespace {

NodePtr string(std::string text)
{
    return ScriptNode::makeString(std::move(text), true);
}

// A view nobody colours (the hex view) ignores setSyntax and has no language.
NodePtr setSyntax(View& view, CommandCall& call)
{
    const std::string* name = call.string("name");
    if (!name)
        return nullptr;
    // findSyntaxByName gives null for a name no language has, and that null is passed to setSyntax
    // unchanged.
    if (ViewColoring* coloring = ViewColoring::of(view))
        coloring->setSyntax(findSyntaxByName(*name));
    return nullptr;
}

NodePtr getSyntaxName(View& view, CommandCall&)
{
    const ViewColoring* coloring = ViewColoring::of(view);
    const Syntax* syntax = coloring ? coloring->syntax() : nullptr;
    return string(syntax ? syntax->name() : std::string());
}

NodePtr getSyntaxCount(CommandCall&)
{
    return ScriptNode::makeInteger(static_cast<std::int32_t>(syntaxList().count()), true);
}

// An index outside the list gives the empty string.
NodePtr getSyntaxNameAtPos(CommandCall& call)
{
    const std::optional<std::int32_t> index = call.integer("pos");
    if (!index)
        return nullptr;
    // A negative index is turned away here, because the cast to size_t would make it huge. An
    // index past the end is left to SyntaxList::at, which gives null.
    const Syntax* syntax = *index < 0 ? nullptr : syntaxList().at(static_cast<std::size_t>(*index));
    return string(syntax ? syntax->name() : std::string());
}

}  // namespace

void registerSyntaxCommands()
{
    static std::once_flag once;
    std::call_once(once, [] {
        registerViewCommand("setSyntax", setSyntax);
        registerViewCommand("getSyntaxName", getSyntaxName);
        registerCommonCommand("getSyntaxCount", getSyntaxCount);
        registerCommonCommand("getSyntaxNameAtPos", getSyntaxNameAtPos);
        setSyntaxCheckHook(ViewColoring::syntaxCheckAll);
    });
}

}  // namespace zav
