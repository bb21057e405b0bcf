/*
 * Answers the script commands that only a text view carries out by looking the call's command
 * number up in a fixed table of member handlers and forwarding to the AsciiView it was built on. A
 * number not in the table yields no answer, so the caller can pass the call on. Handlers read
 * their named arguments from the call and return null where the command gives no value.
 */
#include "view/AsciiViewCommands.h"

#include "buffer/TextBuffer.h"
#include "commands/CommandCall.h"
#include "commands/CommandHandlers.h"
#include "view/AsciiView.h"
#include "view/ViewCommands.h"

#include <vector>

namespace zav {

class AsciiViewCommandTable {
public:
    static const CommandHandlers<AsciiViewCommands>& table()
    {
        using C = AsciiViewCommands;
        // Built once, on first use, and shared by every instance; each handler runs on the
        // instance that answer was called on.
        static const CommandHandlers<AsciiViewCommands> handlers{
            {"integrityCheck", &C::integrityCheck},
            {"indent", &C::indent},
            {"toggleColumnBlock", &C::toggleColumnBlock},
            {"setDelimitorLines", &C::setDelimitorLines},
            {"setBlockStart", &C::setBlockStart},
            {"setBlockEnd", &C::setBlockEnd},
            {"getMarkBeginColumn", &C::getMarkBeginColumn},
            {"getMarkEndColumn", &C::getMarkEndColumn},
        };
        return handlers;
    }
};

std::optional<NodePtr> AsciiViewCommands::answer(CommandCall& call)
{
    const auto handler = AsciiViewCommandTable::table().find(call.number());
    if (!handler)
        return std::nullopt;
    return (this->*handler)(call);
}

NodePtr AsciiViewCommands::integrityCheck(CommandCall&)
{
    view_.getBuffer().dumpBlocks("out");
    return nullptr;
}

NodePtr AsciiViewCommands::indent(CommandCall& call)
{
    const std::optional<std::int32_t> position = call.integer("position");
    // Each argument is read only when the one before it was present, so a missing position leaves
    // the later ones unread; nothing is indented unless all three exist and the view may be
    // edited.
    const std::optional<std::int32_t> from = position ? call.integer("fromColumn") : std::nullopt;
    const std::optional<std::int32_t> to = from ? call.integer("toColumn") : std::nullopt;
    if (!to || !ViewCommands::mayEdit(view_, call))
        return nullptr;
    return ScriptNode::makeInteger(view_.indent(*position, *from, *to), true);
}

NodePtr AsciiViewCommands::toggleColumnBlock(CommandCall&)
{
    view_.toggleColumnBlock();
    return nullptr;
}

NodePtr AsciiViewCommands::setDelimitorLines(CommandCall& call)
{
    const ScriptNode* lines = call.value("lines");
    if (!lines)
        return nullptr;
    if (!lines->is(NodeKind::Array)) {
        call.reportWrongType();
        return nullptr;
    }
    // Columns are collected in full before the view is told, so a bad element leaves the view's
    // delimiter lines as they were.
    std::vector<int> columns;
    for (const ScriptNode* element : lines->elements()) {
        if (!element || !element->is(NodeKind::Integer)) {
            call.reportWrongType();
            return nullptr;
        }
        columns.push_back(element->value());
    }
    view_.setDelimitorLines(std::move(columns));
    return nullptr;
}

NodePtr AsciiViewCommands::setBlockStart(CommandCall& call)
{
    if (const std::optional<std::int32_t> position = call.integer("position"))
        view_.setBlockStart(*position);
    return nullptr;
}

NodePtr AsciiViewCommands::setBlockEnd(CommandCall& call)
{
    if (const std::optional<std::int32_t> position = call.integer("position"))
        view_.setBlockEnd(*position);
    return nullptr;
}

NodePtr AsciiViewCommands::getMarkBeginColumn(CommandCall&)
{
    return ScriptNode::makeInteger(view_.getMarkBeginColumn(), true);
}

NodePtr AsciiViewCommands::getMarkEndColumn(CommandCall&)
{
    return ScriptNode::makeInteger(view_.getMarkEndColumn(), true);
}

}  // namespace zav
