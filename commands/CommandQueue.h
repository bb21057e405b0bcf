#pragma once

#include "base/Thread.h"
#include "commands/MacroRecorder.h"
#include "commands/ShellExecutor.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

namespace zav {

class CommandQueueOwner;
class Evaluator;

// The thread of one edit control that runs, one after the other and in the order
// they came, the Z command strings that input produces for the control: typed
// characters, bound keys, menu items, toolbar buttons. The window thread only puts
// strings in and never waits for a command; a running command can be aborted
// (Escape) and the queue stopped at any time.
//
// Each string is parsed first; a string with a parse error is reported and not run
// at all. The others run against the owner's executor through the queue's shell
// executor, and are recorded while a macro is being recorded.
//
// The queue holds at most kCapacity waiting strings: more than typing or a held
// key can produce during any long command. Input that finds it full is dropped,
// and the owner shows that in its information bar.
//
// Lifetime: made by launch(), disabled until enableQueue() (strings wait), ended
// by stopQueue(). It deletes itself when its thread ends, right after telling the
// owner (CommandQueueOwner::queueEnded). Every operation may be called from any
// thread until then.
class CommandQueue final : public Thread {
public:
    static constexpr std::size_t kCapacity = 10'000;
    // The same room for script recursion as the main thread has, so that a script
    // goes as deep from a key as from the start-up script (the stack is reserved
    // lazily: unused depth costs address space only).
    static constexpr std::size_t kStackSize = 8 * 1024 * 1024;

    // Starts a queue for owner; null when no thread could be made.
    static CommandQueue* launch(CommandQueueOwner& owner);

    // Puts a copy of the text at the end of the queue. False when it was dropped
    // (the queue is full, or stopping).
    bool enqueueCommand(std::string text);
    // The control is ready: waiting strings run from now on.
    void enableQueue();
    // Stops the running command at its next step, without a message; the queue
    // goes on with the next string.
    void abortCurrent();
    // Ends the queue: the running command is aborted, waiting strings are
    // dropped, and the thread ends (then queueEnded). Returns at once, even while
    // a command is blocked.
    void stopQueue(bool closeFrame);

    // Macro recording (see MacroRecorder). endMacroRecord compiles the recording
    // as recordedMacro and is false when none was running; macroText ends a
    // running recording first.
    void startMacroRecord();
    bool endMacroRecord();
    bool isRecording() const;
    std::string macroText();

    // Waits until no string waits and none runs (or the queue is stopping); false
    // after timeoutMs. For callers that must see the effect of what they queued
    // (tests, headless runs); not to be called across stopQueue.
    bool waitUntilIdle(int timeoutMs) const;

protected:
    void run() override;

private:
    explicit CommandQueue(CommandQueueOwner& owner);

    // Parses and runs one string on the queue's thread.
    void runCommand(const std::string& text);

    CommandQueueOwner& owner_;
    ShellExecutor shell_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<std::string> waiting_;
    bool running_ = false;
    bool enabled_ = false;
    bool stopping_ = false;
    bool closeFrame_ = false;
    Evaluator* current_ = nullptr;
    MacroRecorder recorder_;
};

}  // namespace zav
