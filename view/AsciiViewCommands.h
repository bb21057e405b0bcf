#pragma once

#include "script/ScriptNode.h"

#include <optional>

namespace zav {

class AsciiView;
class CommandCall;

// The commands only a text view answers (block columns, indenting, the column
// block switch, the integrity dump), for one call; see ViewCommands.
class AsciiViewCommands {
public:
    explicit AsciiViewCommands(AsciiView& view) : view_(view) {}

    std::optional<NodePtr> answer(CommandCall& call);

private:
    friend class AsciiViewCommandTable;

    NodePtr integrityCheck(CommandCall& call);
    NodePtr indent(CommandCall& call);
    NodePtr toggleColumnBlock(CommandCall& call);
    NodePtr setDelimitorLines(CommandCall& call);
    NodePtr setBlockStart(CommandCall& call);
    NodePtr setBlockEnd(CommandCall& call);
    NodePtr getMarkBeginColumn(CommandCall& call);
    NodePtr getMarkEndColumn(CommandCall& call);

    AsciiView& view_;
};

}  // namespace zav
