/*
 * Runs an edit control's command strings on a thread of its own. The window thread adds strings
 * with enqueueCommand, and run() waits on the condition variable and takes them one at a time in
 * arrival order. runCommand parses each string, then evaluates it against the shell executor while
 * the recorder notes it. One mutex guards the waiting list, the running, enabled and stopping
 * flags, the recorder and the pointer to the running evaluator, and through that pointer
 * abortCurrent and stopQueue reach a command in progress. After stopQueue the loop ends and the
 * owner gets queueEnded.
 */
#include "commands/CommandQueue.h"

#include "commands/CommandQueueOwner.h"
#include "script/Evaluator.h"
#include "script/Parser.h"
#include "script/ParserContext.h"
#include "script/SourceStream.h"
#include "script/TErrorCollector.h"
#include "script/TLexer.h"
#include "state/StringTable.h"

#include <chrono>
#include <memory>

namespace zav {

namespace {

// "The command queue is full: input was dropped".
constexpr int kQueueFullString = 256;

// Counts the errors of one parse and passes every report on to the process's
// collector. The process's own count is shared by every thread that parses, so it
// cannot tell whether this string had an error.
class CountingCollector : public TErrorCollector {
public:
    explicit CountingCollector(TErrorCollector& target) : target_(target) {}

    void message(std::string_view text) override { target_.message(text); }
    void print(std::string_view text) override { target_.print(text); }

protected:
    void showAt(std::string_view moduleName, int column, int line, std::string_view message) override
    {
        target_.reportAt(moduleName, column, line, message);
    }
    void showLexical(int column, int line, std::string_view message) override
    {
        target_.reportLexical(column, line, message);
    }

private:
    TErrorCollector& target_;
};

}  // namespace

// The shell executor is bound to the owner's command target once, so every string of this queue
// runs against the same executor.
CommandQueue::CommandQueue(CommandQueueOwner& owner)
    : Thread(kStackSize), owner_(owner), shell_(owner.commandTarget())
{
}

CommandQueue* CommandQueue::launch(CommandQueueOwner& owner)
{
    std::unique_ptr<CommandQueue> queue(new CommandQueue(owner));
    // Self-deletion is set before the thread starts, and if starting fails the unique_ptr still
    // owns the queue and frees it.
    queue->setDeleteWhenDone(true);
    if (!queue->start())
        return nullptr;
    return queue.release();  // the thread owns it now
}

bool CommandQueue::enqueueCommand(std::string text)
{
    bool full = false;
    {
        const std::lock_guard lock(mutex_);
        if (stopping_)
            return false;
        // With kCapacity at 10'000, the 10'001st waiting string is refused, and the message about
        // it is shown only after the lock is released.
        full = waiting_.size() >= kCapacity;
        if (!full) {
            waiting_.push_back(std::move(text));
            changed_.notify_all();
        }
    }
    if (full) {
        owner_.showInfoText(lookupString(kQueueFullString));
        return false;
    }
    // A command that is already running means the new string has to wait, so the owner's busy
    // indicator goes on until runCommand turns it off.
    if (shell_.isExecuting())
        owner_.showBusy(true);
    return true;
}

void CommandQueue::enableQueue()
{
    const std::lock_guard lock(mutex_);
    enabled_ = true;
    changed_.notify_all();
}

void CommandQueue::abortCurrent()
{
    const std::lock_guard lock(mutex_);
    if (current_)
        current_->abort();
}

void CommandQueue::stopQueue(bool closeFrame)
{
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    closeFrame_ = closeFrame;
    waiting_.clear();
    if (current_)
        current_->abort();
    // Under the lock: once the thread sees the flag it may end and delete the
    // queue, condition variable and all.
    changed_.notify_all();
}

void CommandQueue::startMacroRecord()
{
    {
        const std::lock_guard lock(mutex_);
        recorder_.start();
    }
    owner_.showRecording(true);
}

bool CommandQueue::endMacroRecord()
{
    std::optional<std::string> statements;
    {
        const std::lock_guard lock(mutex_);
        statements = recorder_.end();
    }
    if (!statements)
        return false;
    MacroRecorder::install(*statements);
    owner_.showRecording(false);
    return true;
}

bool CommandQueue::isRecording() const
{
    const std::lock_guard lock(mutex_);
    return recorder_.recording();
}

std::string CommandQueue::macroText()
{
    endMacroRecord();
    const std::lock_guard lock(mutex_);
    return recorder_.text();
}

bool CommandQueue::waitUntilIdle(int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [this] { return stopping_ || (!running_ && waiting_.empty()); });
}

void CommandQueue::run()
{
    bool closeFrame = false;
    for (;;) {
        std::string text;
        {
            std::unique_lock lock(mutex_);
            // Each pass starts by marking the thread idle and notifying, and that is what wakes
            // waitUntilIdle once the list is empty.
            running_ = false;
            changed_.notify_all();
            changed_.wait(lock, [this] { return stopping_ || (enabled_ && !waiting_.empty()); });
            if (stopping_) {
                closeFrame = closeFrame_;
                break;
            }
            text = std::move(waiting_.front());
            waiting_.pop_front();
            running_ = true;
        }
        runCommand(text);
    }
    owner_.queueEnded(closeFrame);
}

void CommandQueue::runCommand(const std::string& text)
{
    NodePtr tree;
    {
        CountingCollector collector(errorCollector());
        SourceStream stream = SourceStream::fromString(text);
        TLexer lexer(stream, collector);
        ParserContext context(collector);
        tree = parseStatementList(context, lexer.tokenize()).tree;
        if (collector.errorCount() != 0)
            return;
    }
    Evaluator evaluator(shell_);
    {
        const std::lock_guard lock(mutex_);
        recorder_.beginCommand(text);
        current_ = &evaluator;
        // stopQueue may have run after this string was taken, while current_ was still null, so
        // the new evaluator is aborted here instead.
        if (stopping_)
            evaluator.abort();
    }
    shell_.reset(true);
    evaluator.run(tree.get());
    shell_.reset(false);
    {
        const std::lock_guard lock(mutex_);
        // current_ is cleared under the lock before the evaluator leaves scope, so abortCurrent
        // never reaches an evaluator that is gone.
        current_ = nullptr;
    }
    owner_.showBusy(false);
}

}  // namespace zav
