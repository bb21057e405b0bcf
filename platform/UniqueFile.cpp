/*
 * Creates a hidden file under a random name and opens it exclusively. Each attempt joins the
 * directory, the stem cut to 200 characters and six random letters or digits. O_EXCL with
 * O_NOFOLLOW refuses any name already present, a link included.
 */
#include "platform/UniqueFile.h"

#include <cerrno>
#include <random>

#include <fcntl.h>

namespace zav::platform {

namespace {

constexpr std::size_t kMaximumNameStem = 200;
constexpr int kAttempts = 100;

}  // namespace

FileDescriptor createUniqueFile(std::string_view directory, std::string_view stem, mode_t mode, std::string& name)
{
    static constexpr std::string_view kCharacters = "abcdefghijklmnopqrstuvwxyz0123456789";
    // There is one generator per thread, seeded once from random_device.
    thread_local std::mt19937 random{std::random_device{}()};
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        name = directory;
        name += '.';
        name += stem.substr(0, kMaximumNameStem);
        name += ".zav";
        for (int i = 0; i < 6; ++i)
            name += kCharacters[random() % kCharacters.size()];
        FileDescriptor file(::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
        // Only a name clash (EEXIST) tries again; any other error returns the invalid descriptor
        // at once, and so do 100 clashes in a row.
        if (file.valid() || errno != EEXIST)
            return file;
    }
    return FileDescriptor();
}

}  // namespace zav::platform
