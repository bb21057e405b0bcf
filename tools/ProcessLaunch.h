#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zav {

class CaptureTarget;

// One run of an external program for a script: the program text and argument text
// as the script gave them (see launchArguments), and the name of the buffer whose
// view runs the command, which stands for "%f".
struct LaunchRequest {
    std::string program;
    std::string arguments;
    std::string fileName;
};

// How a launch ended.
struct LaunchOutcome {
    enum class Kind {
        finished,    // the program ran and ended
        stopped,     // the wait was stopped; the program was told to end
        notStarted,  // the program could not be started; error holds the errno value
    };
    Kind kind = Kind::finished;
    int error = 0;
};

// Starts the program and waits until it has ended, on the calling thread (the
// command's). With a target, its standard output and error are captured into the
// target by a capture thread of their own, and the wait goes on until that thread
// has taken everything the program wrote, so that the script's next command comes
// after the output. Something the program left running may hold its output open:
// the wait then ends kDrainMs after the program, and the capture thread goes on
// inserting what still comes. stopRequested (the user pressed Escape) is asked every
// few milliseconds; when it says yes, the program and its process group are told to
// end and the wait is given up (the process is still waited for in the background).
inline constexpr int kDrainMs = 2000;
LaunchOutcome launchProcess(const LaunchRequest& request, std::shared_ptr<CaptureTarget> target,
                            const std::function<bool()>& stopRequested);

// The text of a failed start for the user: the program's name and the system's
// reason, as the argument of the "could not start" string.
std::string startFailureText(std::string_view program, int error);
std::string startFailureText(const LaunchRequest& request, int error);

}  // namespace zav
