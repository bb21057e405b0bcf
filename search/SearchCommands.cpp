/*
 * Implements the script commands for finding, grep-style finding, replacing and repeating the last
 * search. Each reads its arguments from the CommandCall in order, parses the option letters and
 * records the search in the process-wide LastSearch. It then runs findText or replaceText on the
 * target and turns the found flag into 1 or 0.
 */
#include "search/SearchCommands.h"

#include "commands/CommandCall.h"
#include "search/FindReplace.h"
#include "search/LastSearch.h"
#include "search/SearchOptions.h"

namespace zav {

namespace {

NodePtr truth(bool value)
{
    return ScriptNode::makeInteger(value ? 1 : 0, true);
}

}  // namespace

NodePtr findStringCommand(SearchTarget& target, CommandCall& call)
{
    // Each argument is read only when the one before it was. A null from call.string for any of
    // them makes the command return null before anything is remembered or searched.
    const std::string* text = call.string("string");
    const std::string* letters = text ? call.string("options") : nullptr;
    if (!letters)
        return nullptr;
    const SearchOptions options = SearchOptions::parse(*letters);
    // The search is remembered before it runs, so repeatFind repeats it even when it finds
    // nothing.
    rememberSearch({LastSearch::Kind::find, options.letters(), *text, {}});
    return truth(findText(target, *text, options).found);
}

NodePtr findStringGrepCommand(SearchTarget& target, CommandCall& call)
{
    const std::string* text = call.string("string");
    const std::string* letters = text ? call.string("options") : nullptr;
    const ScriptNode* substrings = letters ? call.value("substrings") : nullptr;
    if (!substrings)
        return nullptr;
    if (!substrings->is(NodeKind::Array)) {
        call.reportWrongType();
        return nullptr;
    }
    SearchOptions options = SearchOptions::parse(*letters);
    // pattern is set before letters() is taken, so the remembered options keep it for repeatFind.
    options.pattern = true;
    rememberSearch({LastSearch::Kind::find, options.letters(), *text, {}});
    const FindResult result = findText(target, *text, options);
    if (result.found) {
        NodePtr array = ScriptNode::makeArray(true);
        for (const std::string& group : result.groups)
            array->appendElement(ScriptNode::makeString(group));
        // The array is stored only on success; when nothing is found, substrings keeps its earlier
        // value.
        call.store("substrings", std::move(array));
    }
    return truth(result.found);
}

NodePtr replaceStringCommand(SearchTarget& target, CommandCall& call)
{
    const std::string* text = call.string("searchString");
    const std::string* replacement = text ? call.string("replaceString") : nullptr;
    const std::string* letters = replacement ? call.string("options") : nullptr;
    if (!letters)
        return nullptr;
    const SearchOptions options = SearchOptions::parse(*letters);
    rememberSearch({LastSearch::Kind::replace, options.letters(), *text, *replacement});
    return truth(replaceText(target, *text, *replacement, options).found);
}

NodePtr repeatFindCommand(SearchTarget& target, CommandCall&)
{
    const LastSearch last = lastSearch();
    const SearchOptions options = SearchOptions::parse(last.options);
    switch (last.kind) {
    case LastSearch::Kind::find:
        return truth(findText(target, last.text, options, true).found);
    case LastSearch::Kind::replace:
        return truth(replaceText(target, last.text, last.replacement, options, true).found);
    case LastSearch::Kind::none:
        break;
    }
    return truth(false);
}

}  // namespace zav
