#pragma once

#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zav::test {

// Runs a check with the rights of an ordinary user: on this process when it is
// not the superuser, else in a child process that becomes "nobody" first (the
// superuser passes every permission test, which hides what users meet). The check
// returns what went wrong, empty when nothing did; so does this. Nothing when no
// ordinary user is at hand: the caller skips.
inline std::optional<std::string> runAsOrdinaryUser(const std::function<std::string()>& check)
{
    if (::geteuid() != 0)
        return check();
    const passwd* nobody = ::getpwnam("nobody");
    int channel[2];
    if (!nobody || ::pipe(channel) != 0)
        return std::nullopt;
    const uid_t user = nobody->pw_uid;
    const gid_t group = nobody->pw_gid;
    // What waits in the output buffers must not be written twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ::close(channel[0]);
        std::string result;
        // Whatever happens, the child ends here: it must never go on running
        // the parent's tests.
        try {
            if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
                result = "could not become nobody";
            else
                result = check();
        } catch (const std::exception& error) {
            result = std::string("the check threw: ") + error.what();
        } catch (...) {
            result = "the check threw";
        }
        const char* data = result.data();
        std::size_t left = result.size();
        while (left > 0) {
            const ssize_t written = ::write(channel[1], data, left);
            if (written <= 0)
                break;
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string result;
    char piece[4096];
    for (ssize_t got; (got = ::read(channel[0], piece, sizeof piece)) > 0;)
        result.append(piece, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        result += "the check ended abnormally (status " + std::to_string(status) + ")";
    return result;
}

// Collects what a check run by runAsOrdinaryUser finds wrong.
class Failures {
public:
    void expect(bool holds, const std::string& what)
    {
        if (!holds)
            text_ += what + "\n";
    }
    std::string text() const { return text_; }

private:
    std::string text_;
};

}  // namespace zav::test
