/*
 * Adapts a View to SearchTarget by forwarding to the view's own cursor, block and info-bar calls,
 * and registers the search commands so that each call on a view runs against a fresh adapter built
 * from that view and the call's evaluator.
 */
#include "search/ViewSearchTarget.h"

#include "commands/CommandCall.h"
#include "script/Evaluator.h"
#include "search/SearchCommands.h"
#include "view/AsciiView.h"
#include "view/InfoBar.h"
#include "view/View.h"
#include "view/ViewCommandRegistry.h"

namespace zav {

TextBuffer& ViewSearchTarget::buffer()
{
    return view_.getBuffer();
}

Position ViewSearchTarget::cursor()
{
    return view_.getPosition();
}

void ViewSearchTarget::setCursor(Position position)
{
    view_.jumpToPosition(position);
}

std::optional<TextRange> ViewSearchTarget::block()
{
    if (!view_.hasValidBlockMark())
        return std::nullopt;
    return TextRange{view_.getBlockStart(), view_.getBlockEnd()};
}

void ViewSearchTarget::markBlock(TextRange range)
{
    if (auto* text = dynamic_cast<AsciiView*>(&view_)) {
        text->resetMark();
        text->setBlockEnd(range.end);
        text->setBlockStart(range.start);
    } else {
        view_.setMarkedRange(range.start, range.end);
    }
}

void ViewSearchTarget::showMessage(const std::string& text)
{
    // A view without an info bar drops the message.
    if (InfoBar* bar = view_.infoBar())
        bar->setMessage(text);
}

bool ViewSearchTarget::aborted()
{
    // Any error the evaluation has counted reads as aborted, not only an Escape.
    return evaluator_.errorCount() != 0;
}

void registerSearchCommands()
{
    using Command = NodePtr (*)(SearchTarget&, CommandCall&);
    const std::pair<const char*, Command> commands[] = {
        {"findString", &findStringCommand},
        {"findStringGrep", &findStringGrepCommand},
        {"replaceString", &replaceStringCommand},
        {"repeatFind", &repeatFindCommand},
    };
    for (const auto& entry : commands) {
        const Command command = entry.second;
        registerViewCommand(entry.first, [command](View& view, CommandCall& call) {
            // The target lives only for this call and holds references to the view and the
            // evaluator, which outlast it.
            ViewSearchTarget target(view, call.evaluator());
            return command(target, call);
        });
    }
}

}  // namespace zav
