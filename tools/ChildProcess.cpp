#include "tools/ChildProcess.h"

#include "base/Thread.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>

extern char** environ;

namespace zav {

namespace {

// A descriptor that becomes readable when the process ends (through the system call:
// this C library declares pidfd_open without C linkage).
int openProcessDescriptor(pid_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// Waits for a process nobody else waits for any more.
class Reaper : public Thread {
public:
    explicit Reaper(pid_t pid) : pid_(pid) { setDeleteWhenDone(true); }

protected:
    void run() override
    {
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }

private:
    pid_t pid_;
};

// The spawn settings, released with the scope.
struct SpawnSettings {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    SpawnSettings()
    {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
    ~SpawnSettings()
    {
        ::posix_spawnattr_destroy(&attributes);
        ::posix_spawn_file_actions_destroy(&actions);
    }
};

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const std::vector<std::string>& arguments, Output output,
                                                  int& error)
{
    if (arguments.empty()) {
        error = ENOENT;
        return nullptr;
    }
    platform::FileDescriptor readEnd;
    platform::FileDescriptor writeEnd;
    if (output == Output::captured) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            error = errno;
            return nullptr;
        }
        readEnd.reset(ends[0]);
        writeEnd.reset(ends[1]);
    }

    SpawnSettings settings;
    ::posix_spawn_file_actions_addopen(&settings.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (writeEnd.valid()) {
        ::posix_spawn_file_actions_adddup2(&settings.actions, writeEnd.get(), STDOUT_FILENO);
        ::posix_spawn_file_actions_adddup2(&settings.actions, writeEnd.get(), STDERR_FILENO);
    }
    sigset_t signals;
    ::sigemptyset(&signals);
    ::posix_spawnattr_setsigmask(&settings.attributes, &signals);
    ::sigfillset(&signals);
    ::posix_spawnattr_setsigdefault(&settings.attributes, &signals);
    ::posix_spawnattr_setpgroup(&settings.attributes, 0);
    ::posix_spawnattr_setflags(&settings.attributes,
                               POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    error = ::posix_spawnp(&pid, argv[0], &settings.actions, &settings.attributes, argv.data(), environ);
    if (error != 0)
        return nullptr;
    // The child holds the write end now; with ours closed, the pipe ends when the
    // child and everything it started have closed theirs.
    writeEnd.close();
    return std::unique_ptr<ChildProcess>(new ChildProcess(pid, std::move(readEnd)));
}

ChildProcess::ChildProcess(pid_t pid, platform::FileDescriptor output)
    : pid_(pid), output_(std::move(output)), pidfd_(openProcessDescriptor(pid))
{
}

ChildProcess::~ChildProcess()
{
    if (reaped_)
        return;
    auto reaper = std::make_unique<Reaper>(pid_);
    if (reaper->start())
        reaper.release();  // it deletes itself
}

bool ChildProcess::wait(const std::function<bool()>& stopRequested)
{
    while (!reaped_) {
        const pid_t result = ::waitpid(pid_, nullptr, WNOHANG);
        if (result == pid_ || (result < 0 && errno != EINTR)) {
            reaped_ = true;
            break;
        }
        if (stopRequested && stopRequested())
            return false;
        pollfd ended{pidfd_.get(), POLLIN, 0};  // without a pidfd, a plain pause
        ::poll(&ended, pidfd_.valid() ? 1 : 0, kPollMs);
    }
    return true;
}

void ChildProcess::terminate()
{
    // Not yet waited for, so the process id (and the group's) is still ours.
    if (!reaped_ && ::kill(-pid_, SIGTERM) != 0)
        ::kill(pid_, SIGTERM);
}

}  // namespace zav
