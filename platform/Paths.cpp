/*
 * Helpers for paths: an absolute, lexically normal form of a name, the parts of a path around its
 * last '/', symbolic links followed by hand, and the per-user configuration directory, created on
 * demand. userConfigDirectory builds on fullPath and makeDirectories. directoryPart supplies the
 * trailing-slash directory that programDirectory returns and that followLinks joins relative link
 * targets to.
 */
#include "platform/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace zav::platform {

std::string fullPath(std::string_view name)
{
    // An empty name comes back empty without consulting the filesystem.
    if (name.empty())
        return std::string(name);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(name), error);
    if (error)
        return std::string(name);
    // Example: with the working directory /home/u, "a/../b//c" becomes "/home/u/b/c"; links in it
    // are not looked at.
    return absolute.lexically_normal().string();
}

std::string programFile()
{
    std::error_code error;
    // On Linux /proc/self/exe links to the running executable; any error reading it gives the
    // empty string.
    const auto target = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : target.string();
}

std::string programDirectory()
{
    // An empty program file gives an empty directory, because directoryPart finds no '/'.
    return std::string(directoryPart(programFile()));
}

std::string_view directoryPart(std::string_view path)
{
    const auto slash = path.rfind('/');
    // Example: "/usr/bin/zav" gives "/usr/bin/", and "zav" gives "".
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view fileNamePart(std::string_view path)
{
    const auto slash = path.rfind('/');
    // Example: "/usr/bin/zav" gives "zav", and "dir/" gives "".
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string followLinks(const std::string& path)
{
    constexpr int kMaximumLinks = 40;  // as the system's own limit on a path
    std::string current = path;
    for (int hop = 0; hop < kMaximumLinks; ++hop) {
        struct stat info {};
        // A path that lstat cannot examine, or that is not a link, ends the walk, so the result
        // may name a file that does not exist.
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        // For a link st_size is the target's length; when it reports 0 or less, a 4096-byte buffer
        // is used instead.
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096), '\0');
        const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
        if (length <= 0)
            return current;
        link.resize(static_cast<std::size_t>(length));
        // A relative target is joined to the link's own directory: a link "/a/b/l" to "../c" gives
        // "/a/b/../c", which the next lstat resolves.
        current = link.front() == '/' ? link : std::string(directoryPart(current)) + link;
    }
    // After 40 hops the links are taken to loop.
    return {};
}

bool makeDirectories(const std::string& path, unsigned mode)
{
    std::string partial;
    partial.reserve(path.size());
    // Example: "/a/b" tries "/a/" and then "/a/b"; the root alone is never passed to mkdir, and an
    // existing level (EEXIST) is passed over.
    for (std::size_t i = 0; i < path.size(); ++i) {
        partial.push_back(path[i]);
        const bool atEnd = i + 1 == path.size();
        if ((path[i] == '/' || atEnd) && partial != "/") {
            if (::mkdir(partial.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
                return false;
        }
    }
    struct stat info {};
    // The final stat decides the result, so an existing non-directory at the end gives false.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string userConfigDirectory()
{
    std::string base;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME counts only when it is absolute; otherwise HOME must be absolute, or there
    // is no directory.
    if (configHome && configHome[0] == '/') {
        base = configHome;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/')
            return {};
        base = std::string(home) + "/.config";
    }
    // Example: HOME "/home/u" gives "/home/u/.config/Zav/"; the '/' is appended after fullPath,
    // which would drop it.
    std::string directory = fullPath(base + "/Zav") + "/";
    return makeDirectories(directory, 0700) ? directory : std::string();
}

}  // namespace zav::platform
