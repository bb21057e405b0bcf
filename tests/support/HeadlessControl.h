#pragma once

#include "base/EventSemaphore.h"
#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "commands/CommandCall.h"
#include "commands/CommandHandlers.h"
#include "commands/CommandQueue.h"
#include "commands/CommandQueueOwner.h"
#include "commands/MacroCommands.h"
#include "commands/ZCommonCommands.h"
#include "script/FunctionTable.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zav::test {

// An edit control without a window, for the tests and benchmarks of the command
// queue: it owns a running queue, keeps a cursor in a text buffer and answers the
// few view commands the tests type (insertString at the cursor, startUndoBlock,
// endUndoBlock, undo, and the undoAvailable hook), the macro commands through its
// queue, and hands everything else to the common commands. It notes what the
// queue shows through it.
//
// One command of its own stands for a command that blocks (a dialog, a child
// process): holdUntilReleased() sets held and waits until the test sets release.
//
// The queue is enabled at once unless asked otherwise; the destructor stops it and
// waits for its end.
class HeadlessControl final : public ZCommandExecutor, public CommandQueueOwner {
public:
    explicit HeadlessControl(TextBuffer& buffer, Position cursor = 0, bool enable = true)
        : buffer_(buffer), cursor_(cursor), queue_(launchQueue(*this)), macros_(*queue_)
    {
        static std::once_flag declared;
        std::call_once(declared, [] {
            functionTable().addFunction(std::string(kHoldCommand), {}, nullptr, kNoModule, -1);
        });
        if (enable)
            queue_->enableQueue();
    }
    HeadlessControl(const HeadlessControl&) = delete;
    HeadlessControl& operator=(const HeadlessControl&) = delete;

    ~HeadlessControl() override
    {
        if (!ended_.isSet())
            queue_->stopQueue(false);
        if (!ended_.wait(60'000))
            std::abort();  // a command of the test never returned
    }

    // Valid until the queue has ended.
    CommandQueue& queue() { return *queue_; }
    bool waitIdle() { return queue_->waitUntilIdle(60'000); }

    NodePtr execute(const std::string& name, VariableTable& arguments, Evaluator& evaluator,
                    int builtinNumber) override
    {
        static const CommandHandlers<HeadlessControl> handlers{
            {"insertString", &HeadlessControl::insertString},
            {"startUndoBlock", &HeadlessControl::startUndoBlock},
            {"endUndoBlock", &HeadlessControl::endUndoBlock},
            {"undo", &HeadlessControl::undo},
            {"undoAvailable", &HeadlessControl::ignore},
        };
        if (name == kHoldCommand) {
            held.set();
            release.wait();
            return nullptr;
        }
        CommandCall call(name, arguments, evaluator, builtinNumber);
        if (MacroCommands::answers(call.number()))
            return macros_.execute(call);
        if (const auto handler = handlers.find(call.number()))
            return (this->*handler)(call);
        return commonCommands().execute(name, arguments, evaluator, builtinNumber);
    }

    static constexpr std::string_view kHoldCommand = "holdUntilReleased";
    EventSemaphore held;
    EventSemaphore release;

    // When the latest insertString finished (for latency measurements).
    std::atomic<std::chrono::steady_clock::time_point> lastInsert{};

    // What the queue showed.
    std::atomic<int> busyShown{0};
    std::atomic<bool> recordingShown{false};
    std::vector<std::string> infoTexts()
    {
        const std::lock_guard lock(mutex_);
        return infoTexts_;
    }
    bool waitEnded(int timeoutMs) { return ended_.wait(timeoutMs); }
    bool endedWithFrame() const { return closeFrame_; }

    ZCommandExecutor& commandTarget() override { return *this; }
    void showBusy(bool busy) override
    {
        if (busy)
            ++busyShown;
    }
    void showRecording(bool recording) override { recordingShown = recording; }
    void showInfoText(std::string_view text) override
    {
        const std::lock_guard lock(mutex_);
        infoTexts_.emplace_back(text);
    }
    void queueEnded(bool closeFrame) override
    {
        closeFrame_ = closeFrame;
        ended_.set();
    }

private:
    static CommandQueue* launchQueue(CommandQueueOwner& owner)
    {
        CommandQueue* queue = CommandQueue::launch(owner);
        if (!queue)
            std::abort();  // no thread for the queue
        return queue;
    }

    NodePtr insertString(CommandCall& call)
    {
        if (const std::string* text = call.string("string")) {
            WriteAccess access(buffer_);
            if (buffer_.insertText(access.slot(), cursor_, *text))
                cursor_ += static_cast<Position>(text->size());
        }
        lastInsert.store(std::chrono::steady_clock::now(), std::memory_order_release);
        return nullptr;
    }
    NodePtr startUndoBlock(CommandCall&)
    {
        buffer_.startUndoBlock();
        return nullptr;
    }
    NodePtr endUndoBlock(CommandCall&)
    {
        buffer_.endUndoBlock();
        return nullptr;
    }
    NodePtr undo(CommandCall&)
    {
        if (const UndoResult result = buffer_.undo(); result.cursor)
            cursor_ = *result.cursor;
        return nullptr;
    }
    NodePtr ignore(CommandCall&) { return nullptr; }

    TextBuffer& buffer_;
    Position cursor_;  // only the queue's thread uses it
    std::mutex mutex_;
    std::vector<std::string> infoTexts_;
    bool closeFrame_ = false;  // written before ended_ is set
    EventSemaphore ended_;
    // Last, so that everything the queue's thread may use exists before it starts.
    CommandQueue* queue_;
    MacroCommands macros_;
};

}  // namespace zav::test
