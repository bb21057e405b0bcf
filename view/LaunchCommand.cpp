/*
 * Registers launchProcess as a view command: launch reads its four arguments, looks up the capture
 * target when asked, starts the program with a cancel check and reports failures through the
 * evaluator, answering with a null node in every case.
 */
#include "view/LaunchCommand.h"

#include "buffer/TextBuffer.h"
#include "commands/CommandCall.h"
#include "script/Evaluator.h"
#include "tools/ProcessLaunch.h"
#include "tools/ToolStrings.h"
#include "view/CaptureTargetRegistration.h"
#include "view/View.h"
#include "view/ViewCommandRegistry.h"

namespace zav {

namespace {

NodePtr launch(View& view, CommandCall& call)
{
    const std::string* program = call.string("exefile");
    // Each argument is read only when the one before was found, so any missing one returns before
    // anything starts.
    const std::string* arguments = program ? call.string("arguments") : nullptr;
    const std::optional<std::int32_t> capture = arguments ? call.integer("capture") : std::nullopt;
    const std::optional<std::int32_t> controlId = capture ? call.integer("controlId") : std::nullopt;
    if (!controlId)
        return nullptr;
    std::shared_ptr<CaptureTarget> target;
    if (*capture != 0) {
        // Looked up only when capture is requested; otherwise target stays empty.
        target = findCaptureTarget(*controlId);
        if (!target) {
            call.evaluator().reportRuntimeError(ToolStrings::kNoCaptureControl);
            return nullptr;
        }
    }
    const LaunchRequest request{*program, *arguments, view.getBuffer().name()};
    // Escape aborts the evaluation, which shows in its error count.
    const Evaluator& evaluator = call.evaluator();
    const LaunchOutcome outcome =
        launchProcess(request, std::move(target), [&evaluator] { return evaluator.errorCount() != 0; });
    // Only a failed start is reported.
    if (outcome.kind == LaunchOutcome::Kind::notStarted)
        call.evaluator().reportRuntimeError(ToolStrings::kCannotStart, startFailureText(request, outcome.error));
    return nullptr;
}

}  // namespace

void registerLaunchCommand()
{
    registerViewCommand("launchProcess", launch);
}

}  // namespace zav
