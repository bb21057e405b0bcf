#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zav {

// The macro text of one command queue: while recording is on, every command
// string the queue runs becomes a line of the text (two blanks, the string, a line
// feed) after a first line that opens an undo block, so that the replay is undone
// in one step. Strings that the editor itself queues to report its state, and
// those that open dialogs or run other scripts, are left out. A string that only
// replays the macro (recordedMacro();) is recorded as that macro's statements,
// since the new recording will replace it.
//
// Not thread-safe: its queue guards it.
class MacroRecorder {
public:
    // Starts a new recording; the previous text is dropped.
    void start();
    bool recording() const { return recording_; }

    // The queue is about to run command: recorded when recording is on and it is
    // not one of the strings left out.
    void beginCommand(std::string_view command);

    // Ends a running recording: the line of the command that ends it (the one
    // running) is taken out again and a line closing the undo block appended.
    // The statements of the finished macro, or nothing when none was recording.
    std::optional<std::string> end();

    // The statements recorded (those of the last recording when it has ended).
    const std::string& text() const { return text_; }

    // The text of a Z module defining the macro: "recordedMacro()", then the
    // statements in braces.
    static std::string functionText(std::string_view statements);

    // Compiles the statements as the function recordedMacro, in a module of its
    // own that replaces the one of the previous macro (of any queue), so that
    // there is one recordedMacro at a time. Any thread.
    static void install(std::string_view statements);

private:
    bool recording_ = false;
    std::string text_;
    // The text's length before the command that is running now.
    std::size_t lengthBeforeCurrent_ = 0;
};

}  // namespace zav
